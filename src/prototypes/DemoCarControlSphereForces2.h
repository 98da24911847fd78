// A test car pushed by forces on its own rigid body: W/S a speed input of 0.3, A/D steering
// eased in, a turn torque, a press down while airborne and a forward push below 50 m/s.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class RigidBody;
}

class DemoCarControlSphereForces2 : public engine::Component {
public:
    float speedInput = 0.0f;
    float steering = 0.0f;

    // A ray 0.85 down from 0.5 above the car meets something.
    bool IsGrounded2() const;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFrame() override;
    void onFixedStep() override;

private:
    engine::RigidBody* body_ = nullptr;
};
