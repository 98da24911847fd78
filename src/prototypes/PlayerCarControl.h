// The earliest player car: the Vehicle01 model driven by touch, tilt or A/D without wheel
// colliders. Its frame hooks do nothing; FeedInputToVehicleNoWheelColliders is the whole drive.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "prototypes/DEPRECATEDVehicle.h"

class PlayerCarControl : public engine::Component {
public:
    float speed = 0.0f;  // m/s along the heading, negative backwards

    Vehicle01* vehicle() { return vehicle_.get(); }
    // One step of the model: movement type from the input, steering angle, speed, then the
    // velocity and yaw while grounded (dt in seconds).
    void FeedInputToVehicleNoWheelColliders(float dt);

    void onCreate() override;

private:
    std::unique_ptr<Vehicle01> vehicle_;
};
