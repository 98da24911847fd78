// A test car driven through the model's front wheel colliders by torque and brake; arrow keys
// unless `steerable`, then W, A, S, D.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "prototypes/DEPRECATEDVehicle.h"

namespace engine {
class RigidBody;
}

class SinglePlayerTestCar2 : public engine::Component {
public:
    bool steerable = false;
    engine::ObjectRef centerOfMass;

    void turnByAngularVelocity(float) {}
    bool IsGrounded() const;
    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFixedStep() override;

private:
    engine::RigidBody* body_ = nullptr;
    std::unique_ptr<Vehicle01> vehicle_;
};
