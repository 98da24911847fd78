// The boost bar: a fill image inside a mask. A fill of f slides the mask left by (1 - f) of its
// width while the image stays where it is, so the fraction f of the bar stays visible.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/RectTransform.h"

class BoostBar : public engine::Component {
public:
    engine::ComponentRef<engine::RectTransform> _boostBarFillRectTransform;
    engine::ComponentRef<engine::RectTransform> _boostBarMaskRectTransform;
    float _boostBarStartWidth = 0.0f;  // interface units
    glm::vec2 _boostBarStartPosition{0.0f};

    void onStart() override;
    // 0..1; values outside are clamped and NaN counts as empty.
    void RefreshBoostBarFillState(float fill);

private:
    void TakeStartValues();
    bool started_ = false;
    glm::vec2 fillStartPosition_{0.0f};
};
