// A character-controller car driven by the "Vertical" and "Horizontal" axes: speed ramps toward
// its limits, the turn radius grows with speed and with less steering, and a jump box switches
// it from the strong driving gravity (which keeps it on the ground) to a plain falling one.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MessageReceiver.h"

namespace engine {
class CharacterController;
}

class moveCar_KI : public engine::Component, public engine::MessageReceiver {
public:
    enum class MovementStatus { DRIVING_ON_GROUND = 0, JUMPING = 1 };

    moveCar_KI();

    float maxSpeed = 70.0f;                // m/s
    float maxSpeedBackwards = 20.0f;       // m/s
    float accelleration = 20.0f;           // m/s^2
    float accellerationBackwards = 20.0f;  // m/s^2
    float decelleration = 10.0f;           // m/s^2
    float radiusMax = 50.0f;               // m
    float radiusMin = 10.0f;               // m
    float radiusInfinite = 100.0f;         // m
    float gravityInJumpingMode = 9.81f;    // m/s^2
    float gravityInDrivingMode = 1000.0f;  // m/s per s of downward speed while driving
    MovementStatus movementStatus = MovementStatus::DRIVING_ON_GROUND;

    float currentSpeed = 0.0f;   // m/s, negative backwards
    float downwardSpeed = 0.0f;  // m/s

    // The turn radius (m) at `speed` with the horizontal axis at `steering` (-1..1).
    float TurnRadius(float speed, float steering) const;
    // One frame of driving with the given axes, over dt seconds.
    void Drive(float vertical, float horizontal, float dt);

    void onCreate() override;
    void onFrame() override;

private:
    engine::CharacterController* controller_ = nullptr;
};
