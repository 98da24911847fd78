// A test car steered by setting its velocity and turn rate while grounded: always pushing
// forward by 0.3 (S: backward), A/D turn.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class RigidBody;
}

class TestCarControlVelocity : public engine::Component {
public:
    float speedInput = 0.0f;
    float steering = 0.0f;

    bool IsGrounded() const;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFrame() override;
    void onFixedStep() override;

private:
    engine::RigidBody* body_ = nullptr;
};
