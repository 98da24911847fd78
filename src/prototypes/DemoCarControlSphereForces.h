// A test car pushed as a separate rigid body (detached from the car when made) that the car's
// object follows smoothly each frame, leaning its child "Body" into acceleration and turns.
// Forward force and turn torque follow two curves over the forward speed (flat at 0 until set).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Curve.h"

namespace engine {
class RigidBody;
}

class DemoCarControlSphereForces : public engine::Component {
public:
    float mass = 10.0f;               // kg of the pushed body
    float topSpeedForward = 80.0f;    // m/s
    float topSpeedBackward = 10.0f;   // m/s
    engine::Curve turnInputCurve = engine::Curve::Constant(-20, 100, 0);
    engine::Curve forceInputCurve = engine::Curve::Constant(-20, 100, 0);
    float steering = 0.0f;
    float accelerationLeanAngle = 0.0f;  // degrees
    float concentricLeanAngle = 0.0f;    // degrees

    engine::RigidBody* body() const;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFrame() override;
    void onFixedStep() override;
    void onDestroy() override;

private:
    bool contact(const glm::vec3& localPoint) const;

    engine::ObjectRef bodyObject_;
    glm::vec3 lastVelocity_{0.0f};
    float lastForwardSpeed_ = 0.0f;
};
