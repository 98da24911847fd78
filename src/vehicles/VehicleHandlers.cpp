// The handlers of the driving modes: holding still, starting off, driving, slowing down after
// the finish, the air and roof cases, self-righting and swimming.
#include <algorithm>
#include <cmath>

#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/math/Angles.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleTools.h"

namespace {

// A velocity hold F = -gain x m x v removes gain x dt of the velocity per step; above 1 it would
// reverse the motion and grow (the tuned gains of 100 and 150 per second do at 50 Hz). Capped
// there, the hold brings the car to rest within a step instead.
float restingGain(float gain_perSecond) {
    // At a 0.02 s step the cap is 50, so gains of 100 and 150 both become 50 and 50 x 0.02 removes
    // the whole velocity. A zero step skips the cap, which would divide by zero.
    const float dt = DrivingTime::DeltaTime();
    return dt > 0.0f ? std::min(gain_perSecond, 1.0f / dt) : gain_perSecond;
}

// Torques built from the body-axis inertia and local angular velocity must be turned into world
// axes before they are applied.
glm::vec3 bodyToWorld(const engine::RigidBody& body, const glm::vec3& v) { return body.rotation() * v; }

}  // namespace

// Presses the car down with an extra 10 m/s² while holding it in place. The vertical velocity gets
// a tenth of the hold, so the suspension can still settle: at 0.02 s a step takes out all sideways
// motion but only 10 % of the vertical.
void VehicleBaseControl::MakeStandStillBeforeStart() {
    physicsState.set_acceleration_displayed(0.0f);
    const auto& body = *rigidbody;
    const float m = body.mass();
    const float dt = DrivingTime::DeltaTime();
    const glm::vec3 v = body.velocity();
    const glm::vec3 I = body.inertiaTensor();
    const glm::vec3 w = physicsState.angularVelocity_local;
    const glm::vec3 F = 10.0f * m * glm::vec3(0.0f, -1.0f, 0.0f) - restingGain(100.0f) * m * glm::vec3(v.x, 0.1f * v.y, v.z);
    const glm::vec3 T = bodyToWorld(body, {-20.0f * dt * I.x * w.x, -100.0f * dt * I.y * w.y, -20.0f * dt * I.z * w.z});
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::MakeStandStill() {
    auto& s = physicsState;
    s.set_acceleration_displayed(0.0f);
    s.accelerationStateForAudio = AccelerationState::IDLE;
    const auto& body = *rigidbody;
    const float m = body.mass();
    // On too steep a slope the hold is dropped, so the car slides down instead of sticking; the
    // yaw damping below stays on.
    glm::vec3 F = s.isTerrainTooSteepToAccelerate ? glm::vec3(0.0f) : -restingGain(150.0f) * m * body.velocity();
    glm::vec3 T = s.up_local * (-20.0f * body.inertiaTensor().y * s.angularVelocity_local.y);
    // Comes after the hold is computed, so it works on the complete force and torque just before
    // they are applied.
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::AccelerateFromStandStill() {
    auto& s = physicsState;
    s.set_acceleration_displayed(0.0f);
    s.accelerationStateForAudio = AccelerationState::IDLE;
    const auto& body = *rigidbody;
    const float m = body.mass();
    float push = 0.0f;
    // Only full throttle or full reverse pushes, at 10.5 m/s². A partial value, such as the 0.6
    // SlowDownAfterFinish writes, gives no push and stays idle for the audio.
    if (input.acceleration_Raw == 1.0f) {
        push = 10.5f * m;
        s.accelerationStateForAudio = AccelerationState::ACCELERATING;
    } else if (input.acceleration_Raw == -1.0f) {
        push = -10.5f * m;
        s.accelerationStateForAudio = AccelerationState::ACCELERATING;
    }
    // Cancels the push alone; the audio state chosen above is kept.
    if (s.isTerrainTooSteepToAccelerate) push = 0.0f;
    const glm::vec3 forward = DrivingMath::Forward(body), right = DrivingMath::Right(body);
    const float vPrime = s.velocity_local_MinusDriftAngle.z;
    // The middle term turns the velocity toward the car's forward axis with a gain equal to the
    // speed, so it vanishes at rest. The last term damps sideways slip at a fixed 20 per second
    // and does most of the work at low speed.
    glm::vec3 F = forward * push + (forward * vPrime - body.velocity()) * m * s.velocity_TotalMagnitude +
                  right * (-20.0f * m * s.velocity_local_MinusDriftAngle.x);
    if (!s.isTerrainTooSteepToAccelerate) F -= DrivingMath::Up(body) * m * std::fabs(vPrime) * antiLiftOffFactor;
    glm::vec3 T = VehicleTools::Get_TorqueTurning(s, 0.0f, body.inertiaTensor());
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::NormalDriving() {
    auto& s = physicsState;
    const bool isAI = GetControlClass() == ControlClass::EnemyControlKi;
    // A car without a participant drives with no item effect.
    const ItemConsequence boost = raceParticipant ? raceParticipant->currentItemConsequenceOnMe : ItemConsequence::NONE;
    glm::vec3 F(0.0f), T(0.0f);
    VehicleTools::Get_TotalForcesAndTorques(*this, F, T, s, boost, input, *rigidbody, specsModified, paramsGroundCheck,
                                            paramsWheelPositions, antiLiftOffFactor, isAI);
    const float raw = input.acceleration_Raw;
    const float forwardSpeed = s.velocity_local.z;
    // Full throttle against the motion counts as braking: raw 1 at -3 m/s is DECELERATING. Partial
    // throttle, or full throttle at exactly zero speed, matches no branch and keeps the previous
    // state.
    if (raw == 0.0f)
        s.accelerationStateForAudio = AccelerationState::IDLE;
    else if ((raw == 1.0f && forwardSpeed > 0.0f) || (raw == -1.0f && forwardSpeed < 0.0f))
        s.accelerationStateForAudio = AccelerationState::ACCELERATING;
    else if ((raw == 1.0f && forwardSpeed < 0.0f) || (raw == -1.0f && forwardSpeed > 0.0f))
        s.accelerationStateForAudio = AccelerationState::DECELERATING;
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::SlowDownAfterFinish() {
    auto& s = physicsState;
    s.accelerationStateForAudio = AccelerationState::DECELERATING;
    // Race times run on the race clock; without a race the car slows down at once.
    bool slowDown = true;
    if (raceParticipant && raceParticipant->currentRace) {
        const int64_t grace_ms = raceParticipant->IsPlayer() ? 1500 : 5000;
        // With a race time of 60000 ms, a player's car starts braking 61500 ms after the start and
        // other cars after 65000 ms. Until then the current input keeps driving the car.
        slowDown = engine::Clock::Now() > raceParticipant->currentRace->startTime + raceParticipant->raceTime + grace_ms;
    }
    if (slowDown) {
        // The throttle opposes the motion, -0.6 when rolling forward. The smoothed value is
        // overwritten too, so braking does not wait for the easing.
        input.acceleration_Raw = input.acceleration_Smoothed = s.velocity_local.z > 0.0f ? -0.6f : 0.6f;
        // Scales the stored input, so without a fresh reading between calls the steering keeps
        // shrinking: 1, 0.4, 0.16.
        input.turn *= 0.4f;
    }
    glm::vec3 F(0.0f), T(0.0f);
    VehicleTools::Get_TotalForcesAndTorques(*this, F, T, s, ItemConsequence::NONE, input, *rigidbody, specsModified,
                                            paramsGroundCheck, paramsWheelPositions, antiLiftOffFactor, false);
    VehicleTools::CheckForRocketHitSpin(F, T, s, *rigidbody, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::SlidingOnRoof() {
    auto& s = physicsState;
    s.set_acceleration_displayed(0.0f);
    const auto& body = *rigidbody;
    const glm::vec3 v = body.velocity();
    const float slide = VehicleTools::Get_Force_EngineAndDrag_CrashSliding(s.velocity_TotalMagnitude, specsModified, s);
    glm::vec3 F = DrivingMath::DirectionOrZero(v) * slide;
    // Near rest the direction of motion is unsteady, so a hold that fades with the velocity
    // replaces the sliding force.
    if (s.velocity_TotalMagnitude < 1.0f) F = -50.0f * body.mass() * v;
    glm::vec3 T(0.0f);
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::PushBackToGround() {
    physicsState.set_acceleration_displayed(0.0f);
    const auto& body = *rigidbody;
    const glm::vec3 I = body.inertiaTensor();
    const glm::vec3 w = physicsState.angularVelocity_local;
    const glm::vec3 F = 20.0f * body.mass() * glm::vec3(0.0f, -1.0f, 0.0f);
    // Damps the spin about all three body axes without righting the car.
    const glm::vec3 T = bodyToWorld(body, {-2.0f * I.x * w.x, -2.0f * I.y * w.y, -2.0f * I.z * w.z});
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::FallingDown(float additionalGravity, bool controlableInAir) {
    auto& s = physicsState;
    s.set_acceleration_displayed(0.0f);
    const auto& body = *rigidbody;
    const float m = body.mass();
    const glm::vec3 I = body.inertiaTensor();
    const glm::vec3 w = s.angularVelocity_local;
    const glm::vec3 forward = DrivingMath::Forward(body), right = DrivingMath::Right(body), up = DrivingMath::Up(body);

    // additionalGravity is a multiple of Gravity(): 0.5 adds half of it, 0 adds nothing.
    glm::vec3 F = glm::vec3(0.0f, -1.0f, 0.0f) * additionalGravity * DrivingMath::Gravity() * m;
    if (controlableInAir) {
        const float e = VehicleTools::Get_Force_Just_EngineAndDrag(input.acceleration_Raw, input.acceleration_Smoothed,
                                                                   input.timeOfLastRawAccelerationChange,
                                                                   s.velocity_local_MinusDriftAngle.z, specsModified)
                            .force;
        F += s.forward_global_MinusDriftAngle * e * 0.15f;
    }
    // Level the car in the air: roll about its forward axis, pitch about its right axis.
    glm::vec3 T(0.0f);
    // The factor is about 1/90, so a 90 degree roll gives 1 and the clamp sits near 180. Under
    // about 9 degrees the value stays below 0.1, and neither levelling nor damping acts on that
    // axis.
    const float roll = std::clamp(DrivingMath::Theta(DrivingMath::kWorldUp, up, forward) * 0.0111f, -2.0f, 2.0f);
    if (std::fabs(roll) > 0.1f) T += forward * (-12.0f * I.z * roll - 5.0f * I.z * w.z);
    const float pitch = std::clamp(DrivingMath::Theta(DrivingMath::kWorldUp, up, right) * 0.0111f, -2.0f, 2.0f);
    if (std::fabs(pitch) > 0.1f) T += right * (-12.0f * I.x * pitch - 5.0f * I.x * w.x);
    if (controlableInAir) {
        const float turn = input.turn;
        // Steering adds yaw only until the car turns at 0.3 rad/s in that direction, so holding it
        // cannot build up a spin; an opposite spin can still be countered.
        if ((turn < 0.0f && w.y > -0.3f) || (turn > 0.0f && w.y < 0.3f)) T += up * I.y * turn * 2.5f;
    }
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::TurnBackOntoFeet() {
    auto& s = physicsState;
    s.set_acceleration_displayed(0.0f);
    const auto& body = *rigidbody;
    const int64_t now = DrivingTime::Now();
    // The flag keeps later contacts from restarting the wait. It is not cleared here, so a new
    // roll-over gets its own delay only after it has been reset.
    if (s.roofContacts.anyContact && !s.flippingOverAgain) {
        s.timeRoofContactEnter = now;
        s.flippingOverAgain = true;
    }
    // Self-righting waits a second after the first roof contact of a roll-over.
    const float k = s.flippingOverAgain && DrivingTime::Past(now, s.timeRoofContactEnter, 1000) ? 1.0f : 0.0f;
    const glm::vec3 forward = DrivingMath::Forward(body), right = DrivingMath::Right(body), up = DrivingMath::Up(body);
    // Wrapping makes the torque take the shorter way round: 350 degrees becomes -10.
    const float roll = engine::math::wrapAngle180(DrivingMath::Theta(DrivingMath::kWorldUp, up, forward));
    const float pitch = engine::math::wrapAngle180(DrivingMath::Theta(DrivingMath::kWorldForward, forward, right));
    const glm::vec3 w = s.angularVelocity_local;
    constexpr float kRad = 3.14159265f / 180.0f;
    // A spring toward upright plus damping, in absolute torque rather than scaled by inertia. A 90
    // degree roll gives about 78500 before damping.
    float rollTorque = -50000.0f * roll * kRad - 12000.0f * w.z;
    float pitchTorque = -100000.0f * pitch * kRad - 48000.0f * w.x;
    // Softens the last 10 degrees, spring and damping alike, so the car does not swing past
    // upright: near 10 degrees the spring part drops from about 8700 to 1300.
    if (std::fabs(roll) < 10.0f) rollTorque *= 0.15f;
    if (std::fabs(pitch) < 10.0f) pitchTorque *= 0.15f;
    glm::vec3 F(0.0f);
    glm::vec3 T = k * (forward * rollTorque + right * pitchTorque);
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}

void VehicleBaseControl::Swimming() {
    auto& s = physicsState;
    const auto& body = *rigidbody;
    const float m = body.mass();
    const glm::vec3 v = body.velocity();
    glm::vec3 F(-3.0f * m * v.x, 0.0f, -3.0f * m * v.z);
    // Float 1.1 m below the water surface; gravity is off while swimming.
    float d = -6.0f * (body.position().y + 1.1f - s.waterLevel);
    // Fast bobbing is damped strongly, slow bobbing barely, and below 0.05 m/s not at all. One
    // metre too deep at rest gives 6 m/s² upward.
    if (std::fabs(v.y) > 0.7f)
        d -= 2.0f * v.y;
    else if (std::fabs(v.y) > 0.05f)
        d -= 0.05f * v.y;
    F += glm::vec3(0.0f, 1.0f, 0.0f) * d * m;
    // While diving, a downward pull is suppressed and the car sinks on its own momentum. The first
    // upward force ends the dive; from then on the spring may also pull the car down to its
    // floating depth.
    if (F.y > 0.0f)
        s.divingIntoWater = false;
    else if (s.divingIntoWater)
        F.y = 0.0f;
    // One scalar inertia serves all axes, so the world angular velocity can be used without
    // rotating the result.
    glm::vec3 T = -0.3f * body.inertiaTensor().y * body.angularVelocity();
    VehicleTools::CheckForRocketHitSpin(F, T, s, body, input, 0.5f * s.velocity_TotalMagnitude, false);
    ApplyForceAndTorque(F, T);
}
