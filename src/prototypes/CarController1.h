// The first wheel-collider test car: W/S a torque of 1 on every wheel, A/D ease the front wheels
// toward 3 degrees, and each wheel model follows its collider. It finds its wheels by the scene
// objects "WheelModels" and "WheelColliders".
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class RigidBody;
class WheelCollider;
}  // namespace engine

class CarController1 : public engine::Component {
public:
    enum class Axel { FRONT = 0, REAR = 1 };
    struct Wheel {
        engine::ObjectRef model;
        engine::ComponentRef<engine::WheelCollider> collider;
        Axel axel = Axel::FRONT;
    };

    std::vector<Wheel> wheels;

    engine::FixedStepOrder fixedStepOrder() const override { return engine::FixedStepOrder::Cars; }
    void onCreate() override;
    void onFixedStep() override;

private:
    engine::RigidBody* body_ = nullptr;
};
