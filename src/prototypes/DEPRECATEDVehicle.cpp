/*
 * Models a car through references to its root, wheel models and wheel colliders, which are found
 * by name once in the constructor and resolved again at each use, so a part that is absent or
 * destroyed is skipped. One group of methods passes torque, brake and steering to the wheel
 * colliders and moves the models to them. The other integrates speed, yaw and lean from the
 * movement type, the steering angle and the subclass's constants. The caller owns the speed value,
 * while the movement type is kept here and can change when braking ends.
 */
#include "prototypes/DEPRECATEDVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace {

// A missing holder or child gives an empty reference, so a car lacking a part can still be
// constructed.
engine::ObjectRef childOf(const engine::SceneObject* holder, const char* name) {
    if (holder == nullptr) return {};
    const engine::SceneObject* c = holder->findChild(name);
    return c ? c->ref() : engine::ObjectRef{};
}

}  // namespace

DEPRECATEDVehicle::DEPRECATEDVehicle(engine::SceneObject& root) : root_(root.ref()) {
    const engine::SceneObject* meshes = root.findChild("WheelMeshes");
    WheelFrontLeftContainer = childOf(meshes, "WheelFrontLeftContainer");
    WheelFrontRightContainer = childOf(meshes, "WheelFrontRightContainer");
    WheelRearLeftContainer = childOf(meshes, "WheelRearLeftContainer");
    WheelRearRightContainer = childOf(meshes, "WheelRearRightContainer");
    const engine::SceneObject* colliders = root.findChild("WheelColliders");
    WheelFrontLeftCollider = childOf(colliders, "WheelFrontLeftCollider");
    WheelFrontRightCollider = childOf(colliders, "WheelFrontRightCollider");
    WheelRearLeftCollider = childOf(colliders, "WheelRearLeftCollider");
    WheelRearRightCollider = childOf(colliders, "WheelRearRightCollider");
}

engine::RigidBody* DEPRECATEDVehicle::rigidBody() const {
    engine::SceneObject* root = root_.get();
    return root ? root->getComponent<engine::RigidBody>() : nullptr;
}

engine::WheelCollider* DEPRECATEDVehicle::wheel(const engine::ObjectRef& ref) const {
    engine::SceneObject* o = ref.get();
    return o ? o->getComponent<engine::WheelCollider>() : nullptr;
}

glm::vec3 DEPRECATEDVehicle::Velocity() const {
    const engine::RigidBody* rb = rigidBody();
    return rb ? rb->velocity() : glm::vec3(0.0f);
}

// Each front wheel gets the full value; it is not split between them.
void DEPRECATEDVehicle::SetTorque(float torque) {
    for (const auto* ref : {&WheelFrontLeftCollider, &WheelFrontRightCollider})
        if (auto* w = wheel(*ref)) w->motorTorque = torque;
}

void DEPRECATEDVehicle::SetBrake(float brake) {
    for (const auto* ref : {&WheelFrontLeftCollider, &WheelFrontRightCollider})
        if (auto* w = wheel(*ref)) w->brakeTorque = brake;
}

void DEPRECATEDVehicle::SteerWithWheelColliders(float aimAngle) {
    auto* left = wheel(WheelFrontLeftCollider);
    auto* right = wheel(WheelFrontRightCollider);
    // Both or neither: with one collider missing, the other is not steered alone.
    if (left == nullptr || right == nullptr) return;
    left->steerAngle = aimAngle;
    right->steerAngle = aimAngle;
}

void DEPRECATEDVehicle::SetWheelsActive(bool active) {
    for (const auto* ref : {&WheelFrontLeftCollider, &WheelFrontRightCollider, &WheelRearLeftCollider,
                            &WheelRearRightCollider})
        if (engine::SceneObject* o = ref->get()) o->setActive(active);
}

void DEPRECATEDVehicle::UpdateWheelGeometry() {
    const std::pair<const engine::ObjectRef*, const engine::ObjectRef*> pairs[] = {
        {&WheelFrontLeftContainer, &WheelFrontLeftCollider},
        {&WheelFrontRightContainer, &WheelFrontRightCollider},
        {&WheelRearLeftContainer, &WheelRearLeftCollider},
        {&WheelRearRightContainer, &WheelRearRightCollider}};
    for (const auto& [container, collider] : pairs) {
        engine::SceneObject* model = container->get();
        engine::WheelCollider* w = wheel(*collider);
        if (model == nullptr || w == nullptr) continue;
        glm::vec3 position;
        glm::quat rotation;
        // The call fills both values, but only the position is applied; the model's rotation is
        // left alone.
        w->GetWorldPose(position, rotation);
        model->transform().setPosition(position);
    }
}

// The switch runs on the type held at entry, so a type set while braking takes effect at the next
// call.
void DEPRECATEDVehicle::RecalculateCurrentSpeed(float& speed, float deltaTime) {
    switch (MovementType) {
    case MovementTypes::STAND:
        speed = 0.0f;
        break;
    case MovementTypes::ACCELERATE: {
        // The push fades toward top speed but never below 5 %, so the car still reaches it.
        const float share = std::clamp(1.0f - std::fabs(speed / MaxSpeed()), 0.05f, 1.0f);
        // With top speed 50 and acceleration 35, a speed of 25 gives a share of 0.5, and 0.02 s
        // adds 0.35 m/s. At 49 the share of 0.02 is raised to 0.05, adding 0.035 m/s.
        speed = std::min(speed + MaxAcceleration() * share * deltaTime, MaxSpeed());
        break;
    }
    case MovementTypes::ACCELERATE_BACK:
        // Backward speeds are negative, so max() is the limit here: with a backward top speed of 8
        // the value stops at -8.
        speed = std::max(speed - MaxAccelerationBack() * deltaTime, -MaxSpeedBack());
        break;
    case MovementTypes::BRAKE:
        speed -= MaxAccelerationBreak() * deltaTime;
        // Reaching a standstill counts: the car now backs up.
        if (speed <= 0.0f) {
            // Drops the overshoot: 0.5 m/s braked at 50 m/s^2 for 0.02 s would give -0.5. A caller
            // that wants the car to stay still has to set STAND.
            speed = 0.0f;
            MovementType = MovementTypes::ACCELERATE_BACK;
        }
        break;
    case MovementTypes::BRAKE_BACK:
        speed += MaxAccelerationBreak() * deltaTime;
        // The mirror case: a negative speed rises to zero, and the next call accelerates forward.
        if (speed >= 0.0f) {
            speed = 0.0f;
            MovementType = MovementTypes::ACCELERATE;
        }
        break;
    }
}

float DEPRECATEDVehicle::CalculateCurrentCarTurnAngle(float speed, float deltaTime) const {
    const float k = std::tan(glm::radians(SteeringWheelAngle));
    // Straight wheels have a tangent of 0, which would divide by zero below; they mean no turn.
    if (k == 0.0f || !std::isfinite(k)) return 0.0f;
    const float radius = kWheelBase_m / k;  // signed: negative turns left
    // At 20 degrees of steering the radius is 2.13 / 0.364 = 5.85 m. A speed of 10 m/s covers 0.2
    // m in 0.02 s, which is 0.034 rad or about 1.96 degrees; in reverse the sign flips.
    const float degrees = glm::degrees(std::fabs(speed) * deltaTime / radius);
    return speed < 0.0f ? -degrees : degrees;
}

void DEPRECATEDVehicle::updateLeanAngles(float cornerRadius, float acceleration) {
    // Uses the engine's frame time, not a parameter, so calling this twice in a frame advances the
    // lean twice.
    const float dt = engine::Engine::current().time().deltaTime();
    const float pi2 = 2.0f * 3.14159265f;
    // The sine term pulls the angle back toward 0. Its period is 180 degrees of lean, so the pull
    // peaks at 45 degrees and is gone at 90.
    accelerationLeanAngle += (std::sin(accelerationLeanAngle / 180.0f * pi2) * -40.0f - Mass() * acceleration) * 4.0f * dt;
    // A radius of 0 stands for no corner and avoids the division; otherwise its sign chooses the
    // side of the lean.
    const float sideways = cornerRadius == 0.0f ? 0.0f : -Mass() * glm::length(Velocity()) / cornerRadius;
    concentricLeanAngle += (sideways + std::sin(concentricLeanAngle / 180.0f * -pi2) * 10.0f) * 8.0f * dt;
}
