// A jitter of the rendering camera's local position, on the rig's child "ActualCamera". The race
// camera keeps it switched off (its own position noise does the shaking) but still feeds it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

class CameraShaker : public engine::Component {
public:
    glm::vec3 velocity{0.0f};
    float targetSpeed = 0.0f;  // m/s
    float boostFactor = 0.0f;
    bool active = false;
    float scale = 1.0f;

    void SetShake(bool newActive, float newBoostFactor, float speed, float newScale);

    void onLateFrame() override;

private:
    // Its own generator: a cosmetic jitter must not draw from the race's seeded sequence.
    engine::Random random_{0x5ca1ab1eULL};
};
