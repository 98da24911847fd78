/*
 * Moves the other player's car on this phone by following the reports its driver's phone sends.
 * Each physics step first takes in the newest report, then runs the standing or the racing model.
 * A report is shifted into this phone's clock and simulated forward to the present, giving an
 * estimate (posESS and its companions, valid at timeOfESS) that is carried on between reports.
 * Racing predicts 0.2 s past that estimate and steers the rigid body there with forces and torque.
 * The body is placed outright only after a long gap or when it is far from the estimate.
 */
#include "multiplayer/EnemyControlMulti.h"

#include <algorithm>
#include <cmath>

#include "core/IRaceLink.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EnemyStateSimulation.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"

namespace {

constexpr float kPi = 3.14159265f;

// Carries a state forward by span_s in ten steps, none longer than the cap.
void simulate(float span_s, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity, glm::vec3& angularVelocity,
              const MessageStructs::DrivingInfo02& report, int64_t accelerationChange_ms, const Specification& specs,
              const glm::vec3& inertia) {
    // Written as a negation so that NaN is turned away along with zero and negative spans.
    if (!(span_s > 0.0f)) return;
    // A span of 0.1 s gives steps of 0.01 s. Once a tenth of the span exceeds the cap, the cap is
    // used and there are more than ten steps.
    const float step = std::min(span_s / 10.0f, EnemyControlMulti::kMaxSimulationStep_s);
    EnemyStateSimulation::Simulate(span_s, step, position, rotation, velocity, angularVelocity,
                                   report.input_Acceleration_Raw, accelerationChange_ms, report.input_Turn, specs,
                                   inertia.x, inertia.y, inertia.z);
}

}  // namespace

// The fixed tensor is what the prediction simulates with and what the yaw torque is scaled by, so
// changing it changes both. Only the height of the centre of mass is replaced.
void EnemyControlMulti::ReCalcInertiaTensor() {
    rigidbody->setInertiaTensor({1917.69f, 2059.87f, 384.85f});
    glm::vec3 com = rigidbody->centerOfMass();
    com.y = 0.7f;
    rigidbody->setCenterOfMass(com);
}

// Rejects what cannot be used and repairs what is merely out of range. The report is altered only
// after every test has passed.
bool EnemyControlMulti::SanitiseReport(MessageStructs::DrivingInfo02& r) {
    using engine::math::isFinite;
    // Finiteness comes first because a comparison with NaN is false, so NaN would slip through the
    // distance and speed limits below.
    if (!isFinite(r.position) || !isFinite(r.velocity) || !isFinite(r.angularVelocity)) return false;
    if (!std::isfinite(r.input_Acceleration_Raw) || !std::isfinite(r.input_Turn)) return false;
    if (!std::isfinite(r.rotation.x) || !std::isfinite(r.rotation.y) || !std::isfinite(r.rotation.z) ||
        !std::isfinite(r.rotation.w))
        return false;
    if (glm::length(r.position) > kMaxReportDistance_m || glm::length(r.velocity) > kMaxReportSpeed_mps ||
        glm::length(r.angularVelocity) > kMaxReportAngularSpeed_radps)
        return false;
    if (r.mode < 0 || r.mode > MessageStructs::DrivingInfo02::kModeMax) return false;
    // A rotation of almost no length has no direction and cannot be normalised; the rest are
    // scaled to unit length, which the inverse and axis calculations rely on.
    const float norm = glm::length(r.rotation);
    if (!(norm > 1e-3f)) return false;
    r.rotation /= norm;
    r.input_Acceleration_Raw = std::clamp(r.input_Acceleration_Raw, -1.0f, 1.0f);
    r.input_Turn = std::clamp(r.input_Turn, -1.0f, 1.0f);
    return true;
}

// Searches the scene by name only while the stored reference is empty, and may return null, which
// callers must handle.
BluetoothConnectionHooks* EnemyControlMulti::Link() {
    if (BluetoothConnectionHooks* link = link_.get()) return link;
    if (engine::SceneObject* holder = engine().find(IRaceLink::kObjectName))
        if (auto* link = holder->getComponent<BluetoothConnectionHooks>()) {
            link_ = engine::ComponentRef<BluetoothConnectionHooks>(link);
            return link;
        }
    return nullptr;
}

void EnemyControlMulti::FetchAndUnpack() {
    if (Link() != nullptr) {
        const auto reports =
            Connectivity::BluetoothConnector::Instance().getMessagesOfType<MessageStructs::DrivingInfo02>(
                MessageStructs::Keys::DRIVING_INFO_2);
        // The read empties the key, so older reports of the same batch are dropped; each report
        // holds the full state and the newest is enough.
        if (reports.empty()) return;
        if (reports.back().raceID != raceID) return;
        Unpack(reports.back(), false);
        return;
    }
    // No link object: a one-phone test race, whose controller hands this phone's own reports back late.
    if (raceParticipant == nullptr || raceParticipant->currentRace == nullptr) return;
    auto* controller = dynamic_cast<RaceController*>(raceParticipant->currentRace->raceController);
    if (controller != nullptr && controller->CanFetchSimulatedDrivingInformation())
        Unpack(controller->GetLatestDrivingInfo(), true);
}

// Works on its own copy, since the position and send time are rewritten. A report refused by any
// of the early returns changes no state, not even the last number used.
void EnemyControlMulti::Unpack(MessageStructs::DrivingInfo02 r, bool loopBack) {
    if (!SanitiseReport(r)) return;
    // Drops repeats and late arrivals: after number 7, another 7 or a 6 is ignored.
    if (r.msgNr <= lastUnpackedMsgNr) return;
    if (loopBack) {
        // Beside the car that sent it, not inside it.
        r.position += glm::vec3(5.0f, 0.0f, 0.0f);
    } else {
        // Without the clock offset the report cannot be placed in time; using it as it stands
        // would carry it seconds or hours forward.
        BluetoothConnectionHooks* link = Link();
        if (link == nullptr || !link->TimeSyncFinished()) return;
        // The result is the sender's clock minus this one. With the sender 5000 ms ahead, a send
        // time of 105000 becomes 100000 here.
        r.sendTime -= link->TimeSyncResult();
    }
    lastUnpackedMsgNr = r.msgNr;
    // Has to run before the stored report is overwritten, as it compares the new input with the
    // previous one. The -1 makes the first report count as a change.
    if (r.input_Acceleration_Raw != latestDrivingInfomation.input_Acceleration_Raw ||
        input.timeOfLastRawAccelerationChange == -1)
        input.timeOfLastRawAccelerationChange = DrivingTime::Now();
    // Stored with the shifted send time, which CarryEstimateTo and the latency calculation compare
    // with this phone's clock.
    latestDrivingInfomation = r;
    mode = static_cast<Mode>(r.mode);
    posESS = r.position;
    rotESS = r.rotation;
    velocityESS = r.velocity;
    angVelocityESS = r.angularVelocity;
    timeOfESS = r.sendTime;

    auto& s = physicsState;
    // Both edges compare the new flag with the old one, so s.drifting may be updated only after
    // them.
    if (r.isDrifting && !s.drifting) s.drift_timeStart = DrivingTime::Now();
    if (!r.isDrifting && s.drifting) s.drift_timeEnd = DrivingTime::Now();
    input.turn = r.input_Turn;
    input.acceleration_Smoothed = r.input_Acceleration_Raw;
    input.acceleration_Raw = r.input_Acceleration_Raw;  // brake lights and engine sound follow the other driver
    s.drifting = r.isDrifting;
    s.hasBoostActive = r.hasBoostActive;

    const int64_t now = engine::Clock::Now();
    // A small clock error can put the send time in the future; that counts as age 0, since the
    // simulation does not run backwards.
    const int64_t age_ms = std::clamp<int64_t>(now - r.sendTime, 0, kMaxExtrapolation_ms);
    simulate(static_cast<float>(age_ms) / 1000.0f, posESS, rotESS, velocityESS, angVelocityESS, r,
             input.timeOfLastRawAccelerationChange, specsModified, rigidbody->inertiaTensor());
    timeOfESS = now;
}

void EnemyControlMulti::CarryEstimateTo(int64_t now_ms) {
    // Never past a second beyond the newest report: a silent link leaves the car where its
    // driver was last heard of, not somewhere down the road.
    const int64_t end = std::min(now_ms, latestDrivingInfomation.sendTime + kMaxExtrapolation_ms);
    // With a report sent at 1000, an estimate at 1100 and now at 1120, this simulates 20 ms. Once
    // the limit lies behind the estimate, nothing moves.
    if (end > timeOfESS)
        simulate(static_cast<float>(end - timeOfESS) / 1000.0f, posESS, rotESS, velocityESS, angVelocityESS,
                 latestDrivingInfomation, input.timeOfLastRawAccelerationChange, specsModified,
                 rigidbody->inertiaTensor());
    // Advances even when the estimate stood still, so a silent link does not build up a gap that
    // would trigger the ten-second respawn.
    timeOfESS = now_ms;
}

void EnemyControlMulti::RunNaturalDriftPhysicsModel() {
    // Comes before the choice of model because a new report may change the mode.
    FetchAndUnpack();
    // Until the first report the car holds its grid pose: the estimate stands for nothing yet.
    if (mode == Mode::STANDING || !HasReport())
        PhysicsStanding();
    else
        PhysicsRacing();
}

void EnemyControlMulti::ProbeGround() {
    const int64_t step = DrivingTime::StepCount();
    // Wheels are probed on even steps and the roof on odd ones, so either result can be one step
    // old when it is used.
    if (step % 2 == 0)
        UpdateWheelsContacts();
    else
        UpdateRoofContacts();
    if (physicsState.wheelContacts.completeContact) {
        physicsState.lastKnownPositionWithGroundContact = rigidbody->position();
        physicsState.lastKnownRotationWithGroundContact = rigidbody->rotation();
    }
}

void EnemyControlMulti::PhysicsStanding() {
    RefreshMotionBlackboard(0.1f);
    ProbeGround();
    auto& s = physicsState;
    auto& body = *rigidbody;
    const float m = body.mass();
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    if (!s.wheelContacts.completeContact) {
        // Without full wheel contact the car is only pulled down at 20 m/s², with no damping,
        // until it stands.
        ApplyForceAndTorque(20.0f * m * down, glm::vec3(0.0f));
        return;
    }
    const glm::vec3 velocity = body.velocity();
    const glm::vec3 angularVelocity = body.angularVelocity();
    const float e004 = DrivingTime::E(0.04f);
    s.velocity_meanRecent_onGround += (velocity - s.velocity_meanRecent_onGround) * e004;
    s.angularVelocity_meanRecent_onGround += (angularVelocity - s.angularVelocity_meanRecent_onGround) * e004;
    s.set_acceleration_displayed(0.0f);
    // Brakes any sliding: 0.5 m/s sideways gives 50 m/s² against it, while the same speed
    // vertically gives a tenth of that, so the car can still settle.
    const glm::vec3 force = m * (10.0f * down - 100.0f * glm::vec3(velocity.x, 0.1f * velocity.y, velocity.z));
    const glm::vec3 I = body.inertiaTensor();
    const glm::vec3 w = s.angularVelocity_local;
    const float dt = DrivingTime::DeltaTime();
    // Worked out in the car's own axes, where the inertia values apply, and turned into world axes
    // when applied. Yaw is damped five times as strongly as pitch and roll.
    const glm::vec3 localTorque = -20.0f * dt * glm::vec3(I.x * w.x, 5.0f * I.y * w.y, I.z * w.z);
    ApplyForceAndTorque(force, body.rotation() * localTorque);
}

void EnemyControlMulti::PhysicsRacing() {
    auto& s = physicsState;
    auto& body = *rigidbody;
    // True on steps 1, 7, 13 and so on, so the surface is looked up every sixth step.
    if ((DrivingTime::StepCount() + 5) % 6 == 0) UpdateDrivingSurface();
    RefreshMotionBlackboard(0.4f);
    ProbeGround();

    const int64_t now = engine::Clock::Now();
    // A negative lastStep_ms_ means no racing step has run yet, which is not a gap.
    const bool held = lastStep_ms_ >= 0 && now - lastStep_ms_ > kHoldGap_ms;
    lastStep_ms_ = now;
    if (timeOfESS == TIME_OF_ESS_DEFAULT) timeOfESS = now;
    // After more than ten seconds the car is set down 3 m above the estimate. Resetting the time
    // keeps the next step from respawning it again.
    if (now - timeOfESS > 10000) {
        Respawn(posESS + glm::vec3(0.0f, 3.0f, 0.0f), rotESS);
        timeOfESS = now;
        return;
    }
    // A pause or a stall stopped the steps: the time between is not travel to catch up on.
    if (held)
        timeOfESS = now;
    else
        CarryEstimateTo(now);

    const Specification& specs = specsModified;
    const int64_t latency = now - latestDrivingInfomation.sendTime;
    // Mass falls with the report's age: 250 ms gives 0.7 of it, and from 450 ms on it stays at
    // 0.3. The drive force is scaled by the current mass, so the car accelerates as before but
    // hits others less hard.
    if (latency > 100)
        body.setMass(specs.mass * std::clamp(1.0f - static_cast<float>(latency - 100) / 500.0f, 0.3f, 1.0f));

    // The prediction runs on copies, leaving the estimate at the present for the next step to
    // carry on.
    posESS_Aim = posESS;
    rotESS_Aim = rotESS;
    velocityESS_Aim = velocityESS;
    angVelocityESS_Aim = angVelocityESS;
    deltaTimeFuturePredicition = 0.2f;
    EnemyStateSimulation::Simulate(deltaTimeFuturePredicition, 0.02f, posESS_Aim, rotESS_Aim, velocityESS_Aim,
                                   angVelocityESS_Aim, latestDrivingInfomation.input_Acceleration_Raw,
                                   input.timeOfLastRawAccelerationChange, latestDrivingInfomation.input_Turn, specs,
                                   body.inertiaTensor().x, body.inertiaTensor().y, body.inertiaTensor().z);
    posESS_debug = posESS;
    rotESS_debug = rotESS;
    posESS_debug_aim = posESS_Aim;
    rotESS_debug_aim = rotESS_Aim;

    const glm::quat rotation = body.rotation();
    // The way to the aim in the car's own axes, so z is forward and x is sideways, matching
    // velocity_local.
    const glm::vec3 d = glm::inverse(rotation) * (posESS_Aim - body.position());
    const glm::vec3 v = s.velocity_local;
    const float m = specs.mass;
    const float maxForward = 4.0f * specs.maxAccelerationForceForward / m;
    // Solves d = v*T + a*T²/2 for the acceleration that covers the distance in T = 0.21 s. At 20
    // m/s, 4.2 m ahead needs none and 4.3 m needs about 4.5 m/s². The limits are four times the
    // car's own braking and drive.
    float a = std::clamp(2.0f * (d.z - v.z * 0.21f) / (0.21f * 0.21f), -4.0f * specs.maxBrakingForce / m, maxForward);
    // The same sum sideways with 0.235 s, which makes this correction a little softer.
    float b = std::clamp(2.0f * (d.x - v.x * 0.235f) / (0.235f * 0.235f), -maxForward, maxForward);
    const float vLimit = 2.0f * specs.maxSpeedForward;
    // Above twice the car's top speed only acceleration that slows it is let through.
    if (a > 0.0f && v.z > vLimit) a = 0.0f;
    if ((b > 0.0f && v.x > vLimit) || (b < 0.0f && v.x < -vLimit)) b = 0.0f;

    const float carToEstimate = glm::distance(body.position(), posESS);
    const float estimateToReport = glm::distance(posESS, latestDrivingInfomation.position);
    // The gap must be large in itself and against the estimate's own distance from the report. A
    // car 20 m off is moved if the estimate is 1 m from the report, but not at 2 m, where 28 m
    // would be needed.
    const bool teleport = carToEstimate > 14.0f && carToEstimate > 14.0f * estimateToReport;
    if (teleport) {
        body.teleport(posESS + glm::vec3(0.0f, 2.0f, 0.0f), rotESS, velocityESS, angVelocityESS);
        timeOfForcedRespawn = now;
    }
    if (timeOfForcedRespawn != -1) {
        // After a teleport the mass grows back over one second: a tenth at first, 0.4 after 0.4 s.
        // This comes after the latency rule and overrides it.
        const float t = static_cast<float>(now - timeOfForcedRespawn) / 1000.0f;
        if (t <= 1.0f) {
            body.setMass(specs.mass * std::max(t, 0.1f));
        } else {
            body.setMass(specs.mass);
            timeOfForcedRespawn = -1;
        }
    }
    // Leaves after the mass was lowered, but before any force, because a and b were worked out for
    // the old place.
    if (teleport) {
        s.set_acceleration_displayed(0.0f);
        return;
    }

    // Read only now, after both mass rules, so that the force gives the intended acceleration.
    const float bodyMass = body.mass();
    if (s.wheelContacts.completeContact) {
        s.flippingOverAgain = false;
        s.timeRoofContactEnter = -1;
        // The last term presses the car along its own down axis, harder the faster it drives, to
        // keep the wheels on the ground.
        const glm::vec3 force = a * bodyMass * engine::math::forwardOf(rotation) +
                                b * bodyMass * engine::math::rightOf(rotation) -
                                antiLiftOffFactor * bodyMass * std::fabs(v.z) * engine::math::upOf(rotation);
        ApplyForceAndTorque(force, glm::vec3(0.0f));
    } else {
        // Roof sliding comes in addition to one of the two ways down, and the righting step runs
        // in either case.
        if (s.roofContacts.completeContact) SlidingOnRoof();
        if (s.wheelContacts.anyContact)
            PushBackToGround();
        else
            FallingDown(0.5f, true);
        TurnBackOntoFeet();
    }
    s.set_acceleration_displayed(a);

    // Yaw toward the aim: the aim's heading relative to the car, folded into (-180, 180].
    float yaw_deg = engine::math::toEuler(glm::inverse(rotation) * rotESS_Aim).y;
    // Brings the angle within one turn first, so a single correction is enough: 350 becomes -10,
    // and the car turns the short way.
    yaw_deg = std::fmod(yaw_deg, 360.0f);
    if (yaw_deg > 180.0f) yaw_deg -= 360.0f;
    if (yaw_deg <= -180.0f) yaw_deg += 360.0f;
    const float psi = yaw_deg * kPi / 180.0f;
    constexpr float kLead_s = 0.11f;  // the 0.2 s aim less the 0.09 s the turn takes to bite
    // The distance formula again, for an angle: 0.1 rad to go with no spin gives about 16.5
    // rad/s². Multiplying by the yaw inertia makes it a torque, which is applied on the ground and
    // in the air alike.
    const float alpha = std::clamp(2.0f * (psi - s.angularVelocity_local.y * kLead_s) / (kLead_s * kLead_s), -1000.0f, 1000.0f);
    ApplyForceAndTorque(glm::vec3(0.0f), engine::math::upOf(rotation) * alpha * body.inertiaTensor().y);
}
