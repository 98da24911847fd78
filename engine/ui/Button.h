// A button: a selectable whose click (a press and release on it without a drag) invokes
// `onClick`, unless it is not interactable. Listeners are added, removed or replaced there.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void onPointerClick(const PointerEvent& event) override;
};

}  // namespace engine
