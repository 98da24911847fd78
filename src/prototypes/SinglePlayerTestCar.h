// A test car driven by setting its velocity along its heading while grounded, steering with the
// model's front wheel colliders. Arrow keys unless `steerable`, then W, A, S, D. A crash (a
// contact with anything but the track terrain) takes the wheels off for a moment.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "prototypes/DEPRECATEDVehicle.h"

namespace engine {
class RigidBody;
}

class SinglePlayerTestCar : public engine::Component {
public:
    bool steerable = false;
    int64_t lastContactTime = -1;  // Clock ms

    bool IsGrounded() const;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFixedStep() override;
    void onContactBegin(const engine::Collision& collision) override;

private:
    engine::RigidBody* body_ = nullptr;
    std::unique_ptr<Vehicle01> vehicle_;
};
