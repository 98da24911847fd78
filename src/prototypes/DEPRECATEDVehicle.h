// The earlier car model of the test-scene controllers: a root object with its rigid body, the
// visible wheels under "WheelMeshes" and the wheel colliders under "WheelColliders", a steering
// angle and a movement type, and the speed and turn integration the dead-reckoning controllers
// use. Its subclasses answer the car's constants.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/ObjectRef.h"

namespace engine {
class RigidBody;
class SceneObject;
class WheelCollider;
}  // namespace engine

class DEPRECATEDVehicle {
public:
    enum class MovementTypes { STAND = 0, ACCELERATE = 1, ACCELERATE_BACK = 2, BRAKE = 3, BRAKE_BACK = 4 };
    enum class DriveTypes { REAR = 0, FRONT = 1, ALLWHEEL = 2 };

    // Distance between the axles the turn circle is measured with (metres).
    static constexpr float kWheelBase_m = 2.13f;

    explicit DEPRECATEDVehicle(engine::SceneObject& root);
    virtual ~DEPRECATEDVehicle() = default;

    virtual float Mass() const = 0;                  // kg
    virtual float MaxSpeed() const = 0;              // m/s
    virtual float MaxSpeedBack() const = 0;          // m/s
    virtual float MaxAcceleration() const = 0;       // m/s^2
    virtual float MaxAccelerationBack() const = 0;   // m/s^2
    virtual float MaxAccelerationBreak() const = 0;  // m/s^2
    virtual DriveTypes DriveType() const = 0;
    virtual float Width() const = 0;                 // metres

    float SteeringWheelAngle = 0.0f;  // degrees
    MovementTypes MovementType = MovementTypes::STAND;
    float accelerationLeanAngle = 0.0f;  // degrees
    float concentricLeanAngle = 0.0f;    // degrees

    engine::ObjectRef WheelFrontLeftContainer, WheelFrontRightContainer, WheelRearLeftContainer, WheelRearRightContainer;
    engine::ObjectRef WheelFrontLeftCollider, WheelFrontRightCollider, WheelRearLeftCollider, WheelRearRightCollider;
    engine::RigidBody* rigidBody() const;

    glm::vec3 Velocity() const;
    void SetTorque(float torque);
    void SetBrake(float brake);
    void SteerWithWheelColliders(float aimAngle);
    void SetWheelsActive(bool active);
    void UpdateWheelGeometry();
    // Integrates `speed` (m/s) over deltaTime seconds by the movement type.
    void RecalculateCurrentSpeed(float& speed, float deltaTime);
    // Degrees of yaw the car turns over deltaTime seconds at `speed` (m/s) with the current
    // steering angle: the arc travelled over the turn circle's radius.
    float CalculateCurrentCarTurnAngle(float speed, float deltaTime) const;
    void updateLeanAngles(float cornerRadius, float acceleration);
    void SetSuspensionSpring(float) {}
    void SetSuspensionDamper(float) {}

private:
    engine::WheelCollider* wheel(const engine::ObjectRef& ref) const;

    engine::ObjectRef root_;
};

// The one earlier car: constants only.
class Vehicle01 : public DEPRECATEDVehicle {
public:
    using DEPRECATEDVehicle::DEPRECATEDVehicle;
    float Mass() const override { return 1500.0f; }
    float MaxSpeed() const override { return 50.0f; }
    float MaxSpeedBack() const override { return 8.0f; }
    float MaxAcceleration() const override { return 35.0f; }
    float MaxAccelerationBack() const override { return 2.0f; }
    float MaxAccelerationBreak() const override { return 50.0f; }
    DriveTypes DriveType() const override { return DriveTypes::FRONT; }
    float Width() const override { return 2.0f; }
};
