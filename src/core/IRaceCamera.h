// What the race scene builder sets on the race camera, which it finds on the scene object
// "MainCamera": the followed car, the car's camera offsets, the way points of the fly-through,
// the mode and the water level of a swimming car. MainCameraControl implements it.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/RaceCameraMode.h"
#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class IRaceCamera : public engine::Component {
public:
    static constexpr const char* kObjectName = "MainCamera";

    virtual void SetTarget(engine::SceneObject* target) = 0;
    // Metres along the car's forward axis (negative: behind) and above it; marks the offset as set.
    virtual void SetOffset(float horizontal, float vertical) = 0;
    virtual bool OffsetHasBeenSet() const = 0;
    virtual void SetCameraRidePositions(std::vector<glm::vec3> positions) = 0;
    virtual void SetCameraMode(RaceCameraMode mode) = 0;
    virtual RaceCameraMode GetCameraMode() const = 0;
    virtual void SetWaterLevel(float waterLevel) = 0;  // world height, metres
};
