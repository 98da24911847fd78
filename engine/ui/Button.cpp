// Button clicks.
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(const PointerEvent& /*event*/) {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
