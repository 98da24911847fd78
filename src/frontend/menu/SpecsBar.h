// One bar of the car's stats board: a mask slides over a fill that stays put, uncovering
// `fill` (0 to 1) of the bar.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RectTransform;
}

class SpecsBar : public engine::Component {
public:
    float fill = 1.0f;
    engine::ComponentRef<engine::RectTransform> barFillRectTransform, barMaskRectTransform;

    void onStart() override;
    void onFrame() override;
    void SetBoostBarState(float value);

private:
    float _barStartWidth = 0.0f;
    glm::vec3 _barStartPosition{0.0f};
    bool started_ = false;
};
