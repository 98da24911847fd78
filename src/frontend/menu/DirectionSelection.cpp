/*
 * Puts the highlight behind the chosen direction and then tells the owner through a callback. Init
 * takes the same path as a tap, so highlight and owner agree from the start.
 */
#include "frontend/menu/DirectionSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

void DirectionSelection::onStart() { bindButtons(); }

void DirectionSelection::bindButtons() {
    // Both onStart and Init come through here, in either order; without the flag the buttons would
    // get two listeners each and one tap would run the callback twice.
    if (bound_) return;
    bound_ = true;
    if (normalDirButton) normalDirButton->onClick.addListener([this] { OnNormalDir(); });
    if (reverseDirButton) reverseDirButton->onClick.addListener([this] { OnReverseDir(); });
}

void DirectionSelection::Init(CallbackFunctionVoid callbackNormalDir, CallbackFunctionVoid callbackReverseDir,
                              RaceDirection direction) {
    bindButtons();
    _callbackNormalDir = std::move(callbackNormalDir);
    _callbackReverseDir = std::move(callbackReverseDir);
    if (direction == RaceDirection::REVERSED)
        OnReverseDir();
    else
        OnNormalDir();
}

void DirectionSelection::OnNormalDir() {
    MoveHighlightBg(true);
    invokeIfSet(_callbackNormalDir);
}

void DirectionSelection::OnReverseDir() {
    MoveHighlightBg(false);
    invokeIfSet(_callbackReverseDir);
}

void DirectionSelection::MoveHighlightBg(bool isNormalDir) {
    auto* target = isNormalDir ? normalDir.get() : reverseDir.get();
    if (backgroundHighlighted && target) backgroundHighlighted->setAnchoredPosition(target->anchoredPosition());
}
