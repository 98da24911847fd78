// A yes/no question over the menu: each button hides the panel, then runs its callback.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "frontend/menu/MenuCallbacks.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class QuestionPanel : public engine::Component {
public:
    engine::ComponentRef<engine::Button> questionPanelYesButton, questionPanelNoButton;
    engine::ComponentRef<engine::Text> questionPanelYesButtonText, questionPanelNoButtonText, questionPanelText;

    void Show();
    void Hide();
    // Filling does not show the panel; the caller does.
    void Fill(const std::string& questionText, const std::string& buttonYesText, const std::string& buttonNoText,
              CallbackFunctionVoid infoPanelYesCallback, CallbackFunctionVoid infoPanelNoCallback);
};
