// The wheel-collider test car: W/S throttle, A/D steering, torque from a speed curve shared out
// over the drive wheels, braking when the throttle opposes the rolling direction, and downforce.
// SinglePlayerEnemyWheelCollider drives the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Curve.h"

namespace engine {
class RigidBody;
class WheelCollider;
}  // namespace engine

class DemoCarControlWheelCollider : public engine::Component {
public:
    DemoCarControlWheelCollider();

    std::string throttleInput = "Throttle";
    std::string brakeInput = "Brake";
    std::string turnInput = "Horizontal";
    std::vector<engine::ComponentRef<engine::WheelCollider>> driveWheel;
    std::vector<engine::ComponentRef<engine::WheelCollider>> turnWheel;
    engine::ObjectRef centerOfMass;
    engine::Curve turnInputCurve = engine::Curve::Linear(-1, -1, 1, 1);
    engine::Curve motorTorque = engine::Curve::fromPoints({{0, 200}, {50, 300}, {200, 0}});  // N m over km/h
    float diffGearing = 4.0f;
    float brakeForce = 1500.0f;  // N m
    bool toogleHandbrake = false;

    // Editor setters: each keeps its value inside its range.
    float steerAngle() const { return steerAngle_; }
    void setSteerAngle(float degrees);
    float steerSpeed() const { return steerSpeed_; }
    void setSteerSpeed(float share);
    float downforce() const { return downforce_; }
    virtual void setDownforce(float factor);
    float steering() const { return steering_; }
    void setSteering(float value);
    float throttle() const { return throttle_; }
    void setThrottle(float value);
    float speed() const { return speed_; }  // km/h along the car, negative backwards

    // Every wheel collider active and touching the ground (worked out at most once per frame).
    bool IsGrounded();
    // Reads an input axis by name.
    static float GetInput(const std::string& name);

    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFixedStep() override;

protected:
    // Steps 4 and 5 of the step: torque or brake by the throttle, then downforce.
    void DriveAndPressDown(float brake);
    std::vector<engine::WheelCollider*> allWheels() const;

    engine::RigidBody* rigidBody_ = nullptr;
    float steerAngle_ = 30.0f;
    float steerSpeed_ = 0.2f;
    float downforce_ = 1.0f;
    float steering_ = 0.0f;
    float throttle_ = 0.0f;
    float speed_ = 0.0f;

private:
    int64_t groundedFrame_ = -1;
    bool grounded_ = false;
};
