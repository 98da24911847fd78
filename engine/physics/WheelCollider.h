// A wheel for simple test cars: a ray from the wheel's object straight down the body's up axis
// stands for the suspension; where it touches ground, a spring and damper push the body up at
// the wheel and a plain slip friction grips the ground along and across the wheel. It drives
// by motor torque, slows by brake torque and turns by steer angle. Each fixed step it pushes
// the rigid body on its object or the nearest one above it; an inactive wheel pushes nothing.
//
// The wheel's object is the top of the suspension; fully extended, the wheel's centre sits
// `suspensionDistance` below it and the wheel reaches `radius` further.
//
// Friction: the force needed to stop the contact point's slip within one step for this wheel's
// share of the body's mass, capped by the grip circle `friction` x load. Drive force is
// motorTorque / radius; brake torque / radius (plus a rolling resistance of 1.5 % of the load)
// opposes rolling, never more than stops it.
//
// Template type "WheelCollider": "radius", "suspensionDistance" (metres), "spring" (N/m),
// "damper" (N s/m), "friction" (grip over load, default 1).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

class RigidBody;

class WheelCollider : public Component {
public:
    float motorTorque = 0.0f;  // N m, positive drives forward
    float brakeTorque = 0.0f;  // N m, never negative in effect
    float steerAngle = 0.0f;   // degrees about the body's up axis, positive to the right
    float spring = 35000.0f;   // N/m
    float damper = 4500.0f;    // N s/m
    float friction = 1.0f;     // largest grip force over the wheel's load

    float radius() const { return radius_; }
    float suspensionDistance() const { return travel_; }
    // Values of 0 or less (or not finite) are refused with an error naming the object; the
    // wheel keeps its value. Returns whether the value was taken.
    bool setRadius(float metres);
    bool setSuspensionDistance(float metres);

    // Touched ground in the last fixed step.
    bool isGrounded() const { return grounded_; }
    // How far the spring is pushed in (metres, 0 fully extended), and the load it carries (N).
    float compression() const { return compression_; }
    float load() const { return load_; }
    // Where the wheel's ray touched the ground in the last step (valid while grounded).
    glm::vec3 groundPoint() const { return groundPoint_; }
    // Rolling speed of the wheel (degrees per second about its axle).
    float rpm() const { return spinRate_ / 360.0f * 60.0f; }

    // The wheel's centre and rotation in the world (steer and roll included), for its model.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;

    FixedStepOrder fixedStepOrder() const override { return FixedStepOrder::Others; }
    void onFixedStep() override;
    void onDisable() override;

private:
    RigidBody* body() const;

    float radius_ = 0.35f;
    float travel_ = 0.3f;
    bool grounded_ = false;
    float compression_ = 0.0f;
    float load_ = 0.0f;
    float spinRate_ = 0.0f;   // degrees per second
    float spinAngle_ = 0.0f;  // degrees
    glm::vec3 groundPoint_{0.0f};
};

}  // namespace engine
