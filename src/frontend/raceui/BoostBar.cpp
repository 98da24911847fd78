#include "frontend/raceui/BoostBar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"  // ComponentRef::get is defined there

void BoostBar::onStart() { TakeStartValues(); }

void BoostBar::TakeStartValues() {
    if (started_) return;
    engine::RectTransform* mask = _boostBarMaskRectTransform.get();
    engine::RectTransform* fill = _boostBarFillRectTransform.get();
    if (!mask || !fill) return;
    started_ = true;
    _boostBarStartWidth = mask->size().x;
    _boostBarStartPosition = mask->anchoredPosition();
    fillStartPosition_ = fill->anchoredPosition();
}

void BoostBar::RefreshBoostBarFillState(float fill) {
    TakeStartValues();  // a refresh in the frame the bar was made comes before its start
    engine::RectTransform* mask = _boostBarMaskRectTransform.get();
    engine::RectTransform* image = _boostBarFillRectTransform.get();
    if (!mask || !image) return;
    const float f = std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f);
    const float shift = _boostBarStartWidth * (1.0f - f);
    // The image is the mask's child: moving it back by the same amount keeps it still on screen.
    mask->setAnchoredPosition({_boostBarStartPosition.x - shift, _boostBarStartPosition.y});
    image->setAnchoredPosition({fillStartPosition_.x + shift, fillStartPosition_.y});
}
