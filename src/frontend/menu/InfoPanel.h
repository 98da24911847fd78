// A message over the menu with an optional button; the panel stays open when the button is
// pressed (its callback decides what happens next).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/menu/MenuCallbacks.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class InfoPanel : public engine::Component {
public:
    engine::ComponentRef<engine::Button> infoPanelButton;
    engine::ComponentRef<engine::Text> infoPanelButtonText, infoPanelText, infoPanelTextWithoutButton;

    // Filling does not show the panel.
    void FillInfoPanel(const std::string& infoText, const std::string& buttonText, CallbackFunctionVoid infoPanelCallback,
                       bool showButton);
};
