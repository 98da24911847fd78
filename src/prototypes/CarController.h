// An arcade test car on a sphere body (detached when made) pushed by forces; the car follows the
// sphere and leans onto the ground's normal. Axes "Vertical" (drive) and "Horizontal" (turn).
// R switches a debug mode in which P logs whether the car is grounded.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RigidBody;
}

class CarController : public engine::Component {
public:
    engine::ObjectRef rb;              // the sphere body's object
    engine::ObjectRef groundRayPoint;  // where the ground ray starts (the car itself when unset)
    uint32_t whatIsGround = 0xFFFFFFFFu;
    float groundRayLength = 0.5f;  // m
    float forwardAccel = 8.0f;
    float reversAccel = 4.0f;
    float maxSpeed = 50.0f;
    float turnStrength = 180.0f;  // degrees per second at full axes
    float gravityForce = 10.0f;
    float dragOnGround = 3.0f;

    float speedInput = 0.0f;
    float turnInput = 0.0f;
    bool grounded = false;
    bool debugMode = false;

    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFrame() override;
    void onFixedStep() override;
    void onDestroy() override;

private:
    engine::RigidBody* sphere() const;
};
