// What the race model reads from and writes to a participant's car. The racing car control
// (VehicleBaseControl) implements it over its rigid body and physics state; tests use fakes.
// The participant holds its car by a checked reference (RaceVehicleRef), and a participant that
// goes tells its car (ForgetRaceParticipant), so neither side can reach the other once it is freed.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "vehicles/VehicleMode.h"

class RaceParticipant;

class RaceVehicle {
public:
    // The car's exact control class; the progress update treats the rule-based test driver apart.
    enum class ControlClass {
        Other,
        PlayerControlSingle,
        PlayerControlMulti,
        PlayerControlTestDrive,
        PlayerControlMultiFakeMessageSend,
        EnemyControlKi,
        EnemyControlMulti,
        Test_KI,
    };

    virtual ~RaceVehicle() = default;

    virtual ControlClass GetControlClass() const = 0;
    virtual glm::vec3 GetRigidbodyPosition() const = 0;  // metres, world
    virtual glm::quat GetRigidbodyRotation() const = 0;
    // physicsState.velocity_local.z of the last physics step, m/s, negative when reversing.
    virtual float GetForwardSpeed() const = 0;
    // physicsState.forward_global_MinusDriftAngle: the body forward turned back by the drift angle.
    virtual glm::vec3 GetForwardGlobalMinusDriftAngle() const = 0;
    // physicsState.lastKnownPositionWithGroundContact, metres, world.
    virtual glm::vec3 GetLastKnownPositionWithGroundContact() const = 0;
    virtual void SetMode(VehicleMode mode) = 0;
    // The participant is going (its race is dropped): a car that points back at it must let go.
    virtual void ForgetRaceParticipant(const RaceParticipant& /*participant*/) {}
};
