// The first learning agent's car: a character controller moved by two axes. Speed ramps toward
// its limits, the car turns on a radius that grows with speed and with less steering (so it
// circles slowly even without steering), and a jump box's two messages switch it between the
// strong driving gravity that keeps it on the ground and a plain fall.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MessageReceiver.h"

namespace engine {
class CharacterController;
}

class TEST_MoveCarKI : public engine::Component, public engine::MessageReceiver {
public:
    enum class MovementStatus { DRIVING_ON_GROUND = 0, JUMPING = 1 };

    MovementStatus movementStatus = MovementStatus::DRIVING_ON_GROUND;
    float maxSpeed = 70.0f;
    float maxSpeedBackwards = 20.0f;
    float accelleration = 20.0f;
    float accellerationBackwards = 20.0f;
    float decelleration = 10.0f;
    float currentSpeed = 0.0f;
    float horizontalVelocity = 0.0f;
    bool accellerating = false;
    float radiusMax = 50.0f;
    float radiusMin = 10.0f;
    float radiusInfinite = 100.0f;
    float currentRadius = 0.0f;
    float gravityInJumpingMode = 9.81f;
    float gravityInDrivingMode = 1000.0f;
    engine::CharacterController* controller = nullptr;
    float rad_to_degree_const = 57.29578f;
    float speedDownwards = 0.0f;

    TEST_MoveCarKI();

    MovementStatus MovementStatusCar() const { return movementStatus; }
    float MaxSpeed() const { return maxSpeed; }
    float MaxSpeedBackwards() const { return maxSpeedBackwards; }
    float Accelleration() const { return accelleration; }
    float AccellerationBackwards() const { return accellerationBackwards; }
    float Decelleration() const { return decelleration; }
    float CurrentSpeed() const { return currentSpeed; }
    float HorizontalVelocity() const { return horizontalVelocity; }
    bool Accellerating() const { return accellerating; }
    float RadiusMax() const { return radiusMax; }
    float RadiusMin() const { return radiusMin; }
    float RadiusInfinite() const { return radiusInfinite; }
    float CurrentRadius() const { return currentRadius; }
    float GravityInJumpingMode() const { return gravityInJumpingMode; }
    float GravityInDrivingMode() const { return gravityInDrivingMode; }
    float SpeedDownwards() const { return speedDownwards; }

    // One frame of driving (from an agent or manual input) over the frame time.
    void processActions(float vertical, float horizontal);
    void processActions(float vertical, float horizontal, float dt);
    void calculateSpeed(float axis, float dt);
    void calculateRotation(float axis, float dt);
    float calculateRadius(float v, float steering);
    float calculateSpeedDownwards(float dt);
    void onJumpingBoxTrigger();
    void onJumpingBoxTriggerExit();

    void onCreate() override;
};
