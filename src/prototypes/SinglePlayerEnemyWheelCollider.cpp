/*
 * Runs the sensor and ideal-line analysis on every physics step and keeps both results for
 * readers, while the keys alone decide steering and throttle. onCreate builds the vehicle model
 * and both analyses; the step then fills the results, draws the radar rays, eases the wheels
 * toward the key's angle and hands over to the inherited drive code. Contacts only leave a time
 * stamp. SimpleSteering and CalcAversionGegner stand apart from that step.
 */
#include "prototypes/SinglePlayerEnemyWheelCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "prototypes/DebugHelper.h"
#include "prototypes/EarlierKeys.h"

SinglePlayerEnemyWheelCollider::SinglePlayerEnemyWheelCollider() {
    diffGearing = 4.0f;
    downforce_ = 15.0f;  // the default is past the editor's limit of 5, as the car was tuned
    steerSpeed_ = 0.2f;
    brakeForce = 1500.0f;
}

// The pointer is kept as well as passed on, so a line set before onCreate still reaches the
// analysis when it is built there. The caller keeps ownership, and the line must outlive this
// component.
void SinglePlayerEnemyWheelCollider::SetIdealLine(const BezierCurve* line) {
    line_ = line;
    if (idealLine_) idealLine_->SetIdealCurve(line);
}

// Limits the factor to 0..5. The constructor writes the field directly, so its 15 stays until the
// first call here.
void SinglePlayerEnemyWheelCollider::setDownforce(float factor) { downforce_ = std::clamp(factor, 0.0f, 5.0f); }

float SinglePlayerEnemyWheelCollider::GetSpeed() const {
    return rigidBody_ ? glm::length(rigidBody_->velocity()) : 0.0f;
}

void SinglePlayerEnemyWheelCollider::onCreate() {
    rigidBody_ = object().getComponent<engine::RigidBody>();
    // The vehicle has to exist before the two analyses, which both receive its raw pointer.
    vehicle_ = std::make_unique<Vehicle01>(object());
    idealLine_ = std::make_unique<IdealLineAnalysis>(rigidBody_, vehicle_.get());
    idealLine_->SetIdealCurve(line_);
    sensors_ = std::make_unique<SensorAnalysis>(rigidBody_, vehicle_.get());
    if (rigidBody_ != nullptr) rigidBody_->setCenterOfMass(glm::vec3(0.0f));
    for (engine::WheelCollider* w : allWheels()) w->motorTorque = 0.0001f;
}

void SinglePlayerEnemyWheelCollider::onFixedStep() {
    // Cleared ahead of the body check, so it is reset even on a car without a rigid body.
    toogleHandbrake = false;
    if (rigidBody_ == nullptr) return;
    lastIdealLine_ = idealLine_->Analyse(transform());
    lastSensors_ = sensors_->Analyse(transform(), {}, ParticipantID);
    if (ParticipantID == 0)
        engine::Log::info("Overtake: {} CP Opponent: {} CP Track: {}", lastSensors_.desire_Steer_Overtake,
                          lastSensors_.desire_Steer_OpponentCrashProtection.desire,
                          lastSensors_.desire_Steer_SideCrashProtection);
    // The radar as the developer sees it (debug lines show only in developer runs).
    for (const auto& [key, ray] : sensors_->lastTrackRadar) {
        // A ray with no stored aversion is drawn as 0.
        const auto found = sensors_->RadarAversions.find(key);
        DebugHelper::drawRayDebug(transform(), ray, key < 0, found == sensors_->RadarAversions.end() ? 0.0f : found->second);
    }

    // Speed along the car's own forward axis in km/h, negative when rolling backward: 10 m/s gives
    // 36.
    speed_ = transform().inverseTransformDirection(rigidBody_->velocity()).z * 3.6f;
    const bool accelerate = !EarlierKeys::held(engine::Key::S);
    const float steer = EarlierKeys::held(engine::Key::D) ? 2.0f : EarlierKeys::held(engine::Key::A) ? -2.0f : 0.0f;
    // Each step closes steerSpeed_ (0.2) of the gap to the target angle. Holding D aims at 4 * 2 =
    // 8 degrees, so from 0 the wheel goes to 1.6, then 2.88. The clamp to 0..1 prevents overshoot.
    for (const auto& ref : turnWheel)
        if (engine::WheelCollider* w = ref.get())
            w->steerAngle += (4.0f * steer - w->steerAngle) * std::clamp(steerSpeed_, 0.0f, 1.0f);
    throttle_ = accelerate ? 1.0f : -1.0f;
    DriveAndPressDown(brakeForce);
}

void SinglePlayerEnemyWheelCollider::onContactBegin(const engine::Collision&) { lastCrashTime = engine::Clock::Now(); }

bool SinglePlayerEnemyWheelCollider::IsGrounded2() const {
    const glm::vec3 down = -transform().up();
    return engine::Physics::raycast(transform().position() - down * 0.01f, down, 0.25f).hit;
}

// With kiSteeering the car must be grounded, D and A override the given angle, and currentSpeed is
// used. Otherwise the speed is 40, or 0 with S, with no ground check. Both ways replace the whole
// velocity, so sideways slip and falling speed are lost.
void SinglePlayerEnemyWheelCollider::SimpleSteering(float currentSpeed, float angle, bool kiSteeering) {
    if (vehicle_ == nullptr || rigidBody_ == nullptr) return;
    if (kiSteeering) {
        if (!IsGrounded2()) return;
        const float steer = EarlierKeys::held(engine::Key::D)   ? 8.0f
                            : EarlierKeys::held(engine::Key::A) ? -8.0f
                                                                : 4.0f * angle;
        vehicle_->SteerWithWheelColliders(steer);
        rigidBody_->setVelocity(transform().forward() * currentSpeed);
        return;
    }
    const float speed = EarlierKeys::held(engine::Key::S) ? 0.0f : 40.0f;
    vehicle_->SteerWithWheelColliders(EarlierKeys::held(engine::Key::D) ? 4.0f : EarlierKeys::held(engine::Key::A) ? -4.0f : 0.0f);
    rigidBody_->setVelocity(transform().forward() * speed);
}

// Multiplies a closing term by a nearness term and adds a share for very short gaps. For v = 20,
// dv = -5, d = 50 and no shrinking gap: closing = (400 - 225) / 400 = 0.4375, a = 0.619, b = 0.5,
// near = 0.01, result 0.32.
float SinglePlayerEnemyWheelCollider::CalcAversionGegner(const KIOpponentDetectionResult& r, float v) {
    const float d = r.distance, dv = r.velocityDifference;
    // The floor of 0.1 keeps the division below finite when the car stands still.
    const float q = std::fabs(v) > 0.1f ? v * v : 0.1f;
    float closing = (v * v - (dv + v) * (dv + v)) / q;
    if (r.distanceDecreasing) closing *= 0.2f;
    const float a = engine::math::clamp01((closing + 0.8f) * 0.5f);
    const float b = engine::math::clamp01((100.0f - d) / 100.0f);
    // Reaches 1 at half a metre; a distance of zero or less also counts as 1 instead of dividing
    // by it.
    const float near = d > 0.0f ? engine::math::clamp01(0.5f / d) : 1.0f;
    return engine::math::clamp01(a * b + near);
}
