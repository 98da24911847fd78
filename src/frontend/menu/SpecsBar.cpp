/*
 * Slides the mask left by the uncovered share of its start width each frame, then puts the fill
 * back at its world position.
 */
#include "frontend/menu/SpecsBar.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

void SpecsBar::onStart() {
    // Without a mask started_ stays false, and SetBoostBarState keeps returning early.
    if (!barMaskRectTransform) return;
    _barStartPosition = barMaskRectTransform->object().transform().localPosition();
    _barStartWidth = barMaskRectTransform->size().x;
    started_ = true;
}

void SpecsBar::onFrame() { SetBoostBarState(fill); }

void SpecsBar::SetBoostBarState(float value) {
    if (!started_ || !barMaskRectTransform || !barFillRectTransform) return;
    auto& fillTransform = barFillRectTransform->object().transform();
    const glm::vec3 fillWorld = fillTransform.position();
    glm::vec3 p = _barStartPosition;
    // With a width of 200 and a value of 0.25 the mask moves 150 to the left.
    p.x = _barStartPosition.x - (_barStartWidth - _barStartWidth * value);
    barMaskRectTransform->object().transform().setLocalPosition(p);
    // The fill stays where it was: only the mask moves.
    fillTransform.setPosition(fillWorld);
}
