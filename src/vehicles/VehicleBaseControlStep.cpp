// The racing car's physics step: blackboard refresh, probes on their cadences, boost upkeep and
// the dispatch to the handlers of the driving mode.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Finite.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleCollisionTools.h"

// The limits come first, so on a refresh step they are worked out from the physics state that
// earlier steps left, before the driving model updates it.
void VehicleBaseControl::RunFixedUpdate() {
    if (DrivingTime::LimitsRefreshDue(DrivingTime::StepCount())) UpdateCurrentlyUsedSpecifications();
    RunNaturalDriftPhysicsModel();
}

// Reads the forward speed without drift, so RefreshMotionBlackboard has to run earlier in the
// step; otherwise the probe would use the previous step's speed.
void VehicleBaseControl::UpdateWheelsContacts() {
    physicsState.wheelContacts = VehicleCollisionTools::IsWheelsOnGround(
        *rigidbody, physicsState.velocity_local_MinusDriftAngle.z, paramsGroundCheck, true);
}

void VehicleBaseControl::UpdateRoofContacts() {
    physicsState.roofContacts = VehicleCollisionTools::IsRoofOnGround(*rigidbody, 0.0f, paramsGroundCheck, true);
}

void VehicleBaseControl::UpdateDrivingSurface() {
    const auto [surface, unavoidable] = VehicleCollisionTools::CheckDrivingSurface(*rigidbody, raceParticipant);
    physicsState.currentDrivingSurface = surface;
    physicsState.isOnUnavoidableOffroad = unavoidable;
}

void VehicleBaseControl::RefreshMotionBlackboard(float meanRate) {
    auto& s = physicsState;
    const auto& body = *rigidbody;
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 angularVelocity = body.angularVelocity();
    s.velocity_TotalMagnitude = glm::length(velocity);
    s.velocity_local = GetLocal_Velocity();
    s.angularVelocity_local = GetLocal_Angular_Velocity();
    const float e = DrivingTime::E(meanRate);
    // Each mean moves by the share e of its gap: with e at 0.1, a mean of 10 and a velocity of 20
    // give 11.
    s.velocity_meanRecent += (velocity - s.velocity_meanRecent) * e;
    s.angularVelocity_meanRecent += (angularVelocity - s.angularVelocity_meanRecent) * e;
    s.up_local = DrivingMath::Up(body);
    const float phi = s.drift_phi_Current;
    s.forward_global_MinusDriftAngle = DrivingMath::TurnAboutUp(DrivingMath::Forward(body), phi);
    s.right_global_MinusDriftAngle = DrivingMath::TurnAboutUp(DrivingMath::Right(body), phi);
    // The axes turn by phi but the local velocity by -phi, which makes its z the speed along the
    // turned forward axis. It needs velocity_local from above.
    s.velocity_local_MinusDriftAngle = DrivingMath::TurnAboutUp(s.velocity_local, -phi);
}

// Runs one step in a fixed order: motion, tilt, contacts, boost, then the handlers for the mode.
// Later parts read what earlier ones stored in physicsState, so moving a part up would feed it
// values from the step before.
void VehicleBaseControl::RunNaturalDriftPhysicsModel() {
    auto& s = physicsState;
    const auto& body = *rigidbody;
    const int64_t step = DrivingTime::StepCount();
    const int64_t now = DrivingTime::Now();
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 angularVelocity = body.angularVelocity();
    RefreshMotionBlackboard(0.1f);

    const float tilt_deg = engine::math::angle(DrivingMath::kWorldUp, s.up_local);
    s.isTerrainTooSteepToAccelerate = tilt_deg > terrainAngleGripLimit;

    // Saved before the probe overwrites it. Comparing old and new contact raises each change flag
    // for a single step: false then true means landing, true then false means take-off, and an
    // unchanged contact clears both.
    const bool wasGrounded = s.wheelContacts.completeContact;
    UpdateWheelsContacts();
    // Between due steps roofContacts keeps its last result, so the roof test below may act on an
    // older probe.
    if (DrivingTime::RoofProbeDue(step)) UpdateRoofContacts();
    const bool grounded = s.wheelContacts.completeContact;
    // Without complete contact this block is skipped, which freezes the ground pose and the
    // on-ground means at their values from the last grounded step.
    if (grounded) {
        s.lastKnownPositionWithGroundContact = body.position();
        s.lastKnownRotationWithGroundContact = body.rotation();
        const float e004 = DrivingTime::E(0.04f);
        s.velocity_meanRecent_onGround += (velocity - s.velocity_meanRecent_onGround) * e004;
        s.angularVelocity_meanRecent_onGround += (angularVelocity - s.angularVelocity_meanRecent_onGround) * e004;
    }
    s.newlyRegainingWheelGroundContact = !wasGrounded && grounded;
    if (s.newlyRegainingWheelGroundContact) s.timeOfRegainingWheelGroundContact = now;
    if (DrivingTime::SurfaceProbeDue(step)) UpdateDrivingSurface();
    s.newLosingWheelGroundContact = wasGrounded && !grounded;
    if (s.newLosingWheelGroundContact) s.timeOfLosingWheelGroundContact = now;

    CheckIfBoostActive();

    const float speed = s.velocity_TotalMagnitude;
    switch (mode) {
        case Mode::STANDING:
            if (grounded)
                MakeStandStillBeforeStart();
            else
                FallingDown(1.0f, false);
            break;
        case Mode::RACING:
        case Mode::SLOW_DOWN_AFTER_FINISHING:
            if (grounded) {
                s.flippingOverAgain = false;
                const float raw = input.acceleration_Raw;
                if (mode == Mode::RACING) {
                    // Only exactly -1 or 1 counts as full input. At speed 1, an input of 0.5 leads
                    // to MakeStandStill while 1 goes to NormalDriving; at speed 0.3, an input of 1
                    // starts the car off. From speed 2 up the input no longer affects the choice.
                    if (speed < 2.0f && raw != -1.0f && raw != 1.0f)
                        MakeStandStill();
                    else if (speed < 0.5f)
                        AccelerateFromStandStill();
                    else
                        NormalDriving();
                } else if (speed < 1.0f) {
                    MakeStandStill();
                } else {
                    SlowDownAfterFinish();
                }
            } else {
                // In the air or on the roof: up to three handlers in one step.
                if (s.roofContacts.completeContact) SlidingOnRoof();
                if (s.wheelContacts.anyContact)
                    PushBackToGround();
                else
                    FallingDown(0.5f, true);
                TurnBackOntoFeet();
            }
            break;
        case Mode::SWIMMING:
            Swimming();
            break;
    }
}

void VehicleBaseControl::ApplyForceAndTorque(const glm::vec3& force, const glm::vec3& torque) {
    using engine::math::isFinite;
    if (!isFinite(force) || !isFinite(torque)) {
        if (!reportedNonFiniteForce_)
            engine::Log::error("Vehicle '{}': dropped a non-finite force or torque of the driving model", internalName);
        reportedNonFiniteForce_ = true;
    }
    // Each vector is tested by itself, so a bad force does not stop a good torque.
    if (isFinite(torque)) rigidbody->addTorque(torque);
    if (isFinite(force)) rigidbody->addForce(force);
}
