// A test car held up by four spring rays at its corners instead of wheels; no input.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class RigidBody;
}

class TestCarControlForceAtPoint : public engine::Component {
public:
    static constexpr float kRayLength_m = 1.0f;
    static constexpr float kSpringForce_N = 10000.0f;

    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFixedStep() override;

private:
    engine::RigidBody* body_ = nullptr;
};
