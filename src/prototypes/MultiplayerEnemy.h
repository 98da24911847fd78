// The earliest remote car: the Vehicle01 model standing in for the other phone's car. Its frame
// hooks do nothing; its operations move it on from the last driving report by dead reckoning.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "prototypes/DEPRECATEDVehicle.h"

class MultiplayerEnemy : public engine::Component {
public:
    // What the last driving report said (the legacy link fills it).
    struct DrivingReport {
        int64_t sendTime = 0;  // Clock ms on the sender
        glm::vec3 position{0.0f};
        float yaw = 0.0f;    // degrees
        float speed = 0.0f;  // m/s along the heading
        float steeringWheelAngle = 0.0f;
        DEPRECATEDVehicle::MovementTypes movementType = DEPRECATEDVehicle::MovementTypes::STAND;
        bool fresh = false;
    };

    DrivingReport lastReport;
    float speed = 0.0f;

    Vehicle01* vehicle() { return vehicle_.get(); }
    // Moves the car on by dt seconds from its report: yaw by the model's turn, speed by its
    // movement type, velocity along the new heading keeping the vertical part.
    void DeadReckoning(float dt);
    void ClearFreshness() { lastReport.fresh = false; }
    // Prints "Delta Time: " and the seconds since the report was sent.
    void PrintDeltaTime() const;

    void onCreate() override;

private:
    std::unique_ptr<Vehicle01> vehicle_;
};
