// The ray suspension and slip friction of WheelCollider.
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Layers.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

constexpr float kRollingResistance = 0.015f;  // of the wheel's load

bool refused(const WheelCollider& wheel, const char* what, float value) {
    if (value > 0.0f && std::isfinite(value)) return false;
    Log::error("WheelCollider on \"{}\": {} {} refused, it must be above 0",
               wheel.hasObject() ? wheel.object().name() : std::string("(no object)"), what, value);
    return true;
}

}  // namespace

bool WheelCollider::setRadius(float metres) {
    if (refused(*this, "radius", metres)) return false;
    radius_ = metres;
    return true;
}

bool WheelCollider::setSuspensionDistance(float metres) {
    if (refused(*this, "suspensionDistance", metres)) return false;
    travel_ = metres;
    return true;
}

RigidBody* WheelCollider::body() const { return object().getComponentInParent<RigidBody>(); }

void WheelCollider::onDisable() {
    grounded_ = false;
    compression_ = 0.0f;
    load_ = 0.0f;
}

void WheelCollider::onFixedStep() {
    const float dt = engine().time().fixedDeltaTime();
    RigidBody* rb = body();
    PhysicsWorld* world = PhysicsWorld::of(engine());
    grounded_ = false;
    load_ = 0.0f;
    if (rb == nullptr || world == nullptr || rb->isKinematic()) {
        compression_ = 0.0f;
        return;
    }
    const glm::quat bodyRotation = rb->rotation();
    const glm::vec3 up = bodyRotation * glm::vec3(0, 1, 0);
    const glm::vec3 origin = transform().position();
    const float reach = travel_ + radius_;

    // The nearest solid surface below that is not part of this car.
    RaycastHit ground;
    for (const RaycastHit& h : world->raycastAll(origin, -up, reach, Layers::kAll, TriggerQuery::Ignore))
        if (h.rigidBody() != rb) {
            ground = h;
            break;
        }

    if (!ground) {
        compression_ = 0.0f;
        spinRate_ *= 0.99f;
        spinAngle_ = std::fmod(spinAngle_ + spinRate_ * dt, 360.0f);
        return;
    }
    grounded_ = true;
    groundPoint_ = ground.point;
    compression_ = std::clamp(reach - ground.distance, 0.0f, travel_);
    // The damper reads how fast the body's point above the wheel closes on the ground now, not
    // last step's change: a lagging damper feeds the car's rocking instead of calming it.
    glm::vec3 groundVelocity(0.0f);
    if (const RigidBody* other = ground.rigidBody()) groundVelocity = other->pointVelocity(ground.point);
    const float compressionSpeed =
        compression_ >= travel_ ? 0.0f : -glm::dot(rb->pointVelocity(origin) - groundVelocity, up);
    const float springForce = std::max(0.0f, spring * compression_ + damper * compressionSpeed);
    load_ = springForce;
    rb->addForceAtPosition(up * springForce, origin);

    // Friction in the ground plane, along and across the steered wheel.
    const glm::vec3 normal = glm::dot(ground.normal, up) > 0.0f ? ground.normal : up;
    const glm::quat steer = glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0));
    glm::vec3 forward = bodyRotation * (steer * glm::vec3(0, 0, 1));
    forward -= normal * glm::dot(forward, normal);
    if (glm::dot(forward, forward) < 1e-8f) return;
    forward = glm::normalize(forward);
    const glm::vec3 side = glm::normalize(glm::cross(normal, forward));

    // The tyre forces act at the height of the centre of mass, so they turn and stop the car
    // without tipping it.
    const glm::vec3 com = rb->worldCenterOfMass();
    const glm::vec3 point = ground.point + normal * glm::dot(com - ground.point, normal);
    const glm::vec3 slip = rb->pointVelocity(ground.point);
    const float along = glm::dot(slip, forward);
    const float across = glm::dot(slip, side);

    int wheels = 0;
    for (WheelCollider* w : rb->object().getComponentsInChildren<WheelCollider>())
        if (w->body() == rb) ++wheels;
    const float massShare = rb->mass() / static_cast<float>(std::max(1, wheels));
    const float stopForce = massShare / dt;

    float longitudinal = motorTorque / radius_;
    // A little rolling resistance, so a car left alone comes to rest.
    const float brake = std::max(0.0f, brakeTorque) / radius_ + kRollingResistance * springForce;
    if (brake > 0.0f) longitudinal -= math::sign(along) * std::min(brake, std::fabs(along) * stopForce);
    float lateral = -across * stopForce * 0.5f;

    const float grip = std::max(0.0f, friction) * springForce;
    const float total = std::hypot(longitudinal, lateral);
    if (total > grip && total > 0.0f) {
        longitudinal *= grip / total;
        lateral *= grip / total;
    }
    rb->addForceAtPosition(forward * longitudinal + side * lateral, point);

    spinRate_ = glm::degrees(along / radius_);
    spinAngle_ = std::fmod(spinAngle_ + spinRate_ * dt, 360.0f);
}

void WheelCollider::GetWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const RigidBody* rb = hasObject() ? body() : nullptr;
    const glm::quat bodyRotation = rb ? rb->rotation() : transform().rotation();
    const glm::vec3 up = bodyRotation * glm::vec3(0, 1, 0);
    position = transform().position() - up * (travel_ - compression_);
    rotation = bodyRotation * glm::angleAxis(glm::radians(steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(spinAngle_), glm::vec3(1, 0, 0));
}

}  // namespace engine
