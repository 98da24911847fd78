/*
 * Drives a car through its wheel colliders from the keys, once per fixed step. onFixedStep
 * measures the speed, sets steering and throttle and turns the steered wheels part of the way;
 * DriveAndPressDown then works from the speed_ and throttle_ just written, so it has to come last.
 * Torques stay on the wheel colliders until they are written again, which is why each step sets or
 * clears them.
 */
#include "prototypes/DemoCarControlWheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "prototypes/EarlierKeys.h"

namespace {
// A wheel collider that has never had a torque may sleep; this wakes it without pushing.
constexpr float kWakeTorque = 0.0001f;
}  // namespace

DemoCarControlWheelCollider::DemoCarControlWheelCollider() = default;

void DemoCarControlWheelCollider::setSteerAngle(float degrees) { steerAngle_ = std::clamp(degrees, 0.0f, 50.0f); }
void DemoCarControlWheelCollider::setSteerSpeed(float share) { steerSpeed_ = std::clamp(share, 0.001f, 1.0f); }
void DemoCarControlWheelCollider::setDownforce(float factor) { downforce_ = std::clamp(factor, 0.0f, 10.0f); }
void DemoCarControlWheelCollider::setSteering(float value) { steering_ = std::clamp(value, -1.0f, 1.0f); }
// A value set here lasts until the next onFixedStep, which writes the throttle from the keys.
void DemoCarControlWheelCollider::setThrottle(float value) { throttle_ = std::clamp(value, -1.0f, 1.0f); }

float DemoCarControlWheelCollider::GetInput(const std::string& name) { return EarlierKeys::axis(name); }

std::vector<engine::WheelCollider*> DemoCarControlWheelCollider::allWheels() const {
    return object().getComponentsInChildren<engine::WheelCollider>(true);
}

void DemoCarControlWheelCollider::onCreate() {
    rigidBody_ = object().getComponent<engine::RigidBody>();
    // The local position is relative to the marker's parent, so the marker belongs directly under
    // the car.
    if (rigidBody_ != nullptr)
        if (engine::SceneObject* c = centerOfMass.get()) rigidBody_->setCenterOfMass(c->transform().localPosition());
    for (engine::WheelCollider* w : allWheels()) w->motorTorque = kWakeTorque;
}

bool DemoCarControlWheelCollider::IsGrounded() {
    const int64_t frame = engine().time().frameCount;
    // Calls within one frame share the first answer, even if physics steps lie between them.
    if (frame == groundedFrame_) return grounded_;
    groundedFrame_ = frame;
    const auto wheels = allWheels();
    // No wheels means not grounded; otherwise a single wheel that is disabled or off the ground is
    // enough for false.
    grounded_ = !wheels.empty();
    for (engine::WheelCollider* w : wheels)
        if (!w->isActiveAndEnabled() || !w->isGrounded()) grounded_ = false;
    return grounded_;
}

void DemoCarControlWheelCollider::onFixedStep() {
    toogleHandbrake = false;
    if (rigidBody_ == nullptr) return;
    // 3.6 turns m/s into km/h, the unit of the torque curve and of the 4.0 limit in
    // DriveAndPressDown.
    speed_ = transform().inverseTransformDirection(rigidBody_->velocity()).z * 3.6f;

    // The field takes 5: the -1..1 limit is for callers from outside, and 5 degrees is what
    // the wheels turn toward.
    steering_ = EarlierKeys::held(engine::Key::D) ? 5.0f : EarlierKeys::held(engine::Key::A) ? -5.0f : 0.0f;
    // Neither key held: no throttle (a tap must not drive the car for ever).
    throttle_ = EarlierKeys::held(engine::Key::W) ? 1.0f : EarlierKeys::held(engine::Key::S) ? -1.0f : 0.0f;

    // Closes the share steerSpeed_ of the gap per step: at 0.2, from 0 toward 5, the wheel goes to
    // 1, 1.8, 2.44 degrees.
    for (const auto& ref : turnWheel)
        if (engine::WheelCollider* w = ref.get())
            w->steerAngle += (steering_ - w->steerAngle) * std::clamp(steerSpeed_, 0.0f, 1.0f);
    DriveAndPressDown(brakeForce * std::fabs(throttle_));
}

// The caller must have made sure that rigidBody_ is not null.
void DemoCarControlWheelCollider::DriveAndPressDown(float brake) {
    const auto wheels = allWheels();
    for (engine::WheelCollider* w : wheels) w->brakeTorque = 0.0f;
    // Under 4 km/h the throttle drives in either direction, so the car can turn round: full
    // throttle pushes at -3 km/h but brakes at -10. Without throttle, motor and brake torque both
    // come out as 0 and the car coasts.
    if (std::fabs(speed_) < 4.0f || engine::math::sign(speed_) == engine::math::sign(throttle_)) {
        // With two drive wheels at 50 km/h and full throttle each gets 300 * 4 / 2 = 600 N m.
        const float perWheel =
            driveWheel.empty() ? 0.0f : throttle_ * motorTorque.Evaluate(speed_) * diffGearing / driveWheel.size();
        for (const auto& ref : driveWheel)
            if (engine::WheelCollider* w = ref.get()) w->motorTorque = perWheel;
    } else {
        // Rolling against the throttle: brake, and stop pushing the other way meanwhile.
        for (const auto& ref : driveWheel)
            if (engine::WheelCollider* w = ref.get()) w->motorTorque = 0.0f;
        for (engine::WheelCollider* w : wheels) w->brakeTorque = brake;
    }
    rigidBody_->addForce(-transform().up() * speed_ * downforce_);
}
