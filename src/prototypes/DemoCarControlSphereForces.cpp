/*
 * Drives a separate sphere-shaped rigid body with forces and lets the car's object trail it.
 * onFrame eases the keys into steering, which the next onFixedStep turns into torque; that step
 * also probes the ground at four points and chooses between driving and falling. The body's pose
 * and velocity come back through onFrame, which smooths the car's pose and works out the lean of
 * its shell. body() looks the body up at each call and can give null, and then both steps do
 * nothing.
 */
#include "prototypes/DemoCarControlSphereForces.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugDraw.h"
#include "prototypes/EarlierKeys.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
}

engine::RigidBody* DemoCarControlSphereForces::body() const {
    engine::SceneObject* o = bodyObject_.get();
    return o ? o->getComponent<engine::RigidBody>() : nullptr;
}

void DemoCarControlSphereForces::onCreate() {
    // The pushed body lives beside the car, so that the car's own pose can be smoothed.
    auto& pushed = engine().createObject(object().name() + "_Body");
    pushed.setLayer(object().layer());
    pushed.transform().setPositionAndRotation(transform().position(), transform().rotation());
    // Radius 0.6 centred 0.6 up puts the lowest point of the sphere at the object's origin, level
    // with the car's own origin.
    pushed.addComponent<engine::SphereCollider>(0.6f, glm::vec3(0.0f, 0.6f, 0.0f));
    auto& rb = pushed.addComponent<engine::RigidBody>();
    rb.setMass(mass);
    rb.setSleepingAllowed(false);
    rb.setAngularDrag(2.0f);
    bodyObject_ = pushed.ref();
    // The car's own colliders would fight the pushed body.
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
}

void DemoCarControlSphereForces::onDestroy() {
    // The body is an object of its own and would outlive the car without this.
    if (engine::SceneObject* o = bodyObject_.get()) o->destroy();
}

bool DemoCarControlSphereForces::contact(const glm::vec3& localPoint) const {
    engine::RigidBody* rb = body();
    if (rb == nullptr) return false;
    const glm::vec3 origin = rb->position() + rb->rotation() * localPoint;
    const glm::vec3 down = rb->rotation() * glm::vec3(0, -1, 0);
    // The callers pass points 0.3 above the body's origin, so the ray ends 0.1 below it: ground
    // further away than that counts as no contact.
    const engine::RaycastHit hit = engine::Physics::raycast(origin, down, 0.4f);
    engine::DebugDraw::ray(origin, down * 0.4f, {1, 0, 0, 1});
    return hit.hit && hit.rigidBody() != rb;
}

void DemoCarControlSphereForces::onFixedStep() {
    engine::RigidBody* rb = body();
    if (rb == nullptr) return;
    const glm::quat rotation = rb->rotation();
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 down = rotation * glm::vec3(0, -1, 0);
    const float v = glm::dot(rb->velocity(), forward);
    const float yawRate = (glm::inverse(rotation) * rb->angularVelocity()).y;
    const bool front = contact({-0.3f, 0.3f, 0.5f}) || contact({0.3f, 0.3f, 0.5f});
    const bool rear = contact({-0.3f, 0.3f, -0.5f}) || contact({0.3f, 0.3f, -0.5f});
    // From 3 m/s on both axles must touch, below that one is enough: with only the front down the
    // car is airborne at 5 m/s but not at 1 m/s.
    const bool airborne = std::fabs(v) >= 3.0f ? !(front && rear) : !(front || rear);
    if (airborne) {
        rb->setDrag(0.1f);
        // In the air there is neither drive nor steering, only this push along the world's down
        // axis.
        rb->addForce(glm::vec3(0, -120.0f, 0));
        return;
    }
    rb->setDrag(4.0f);
    // Turning needs front contact and pauses while the car yaws faster than 1 rad/s. The factor v
    // makes the steering part vanish at a standstill and change sign in reverse.
    if (front && std::fabs(yawRate) <= 1.0f)
        rb->addTorque(down * (steering * -100.0f * v * turnInputCurve.Evaluate(v) - 5.0f * yawRate));
    if (EarlierKeys::held(engine::Key::S)) {
        if (v > -topSpeedBackward) {
            const float e = v > 0.3f ? 0.7f : -1.0f;
            float force = 60.0f * e + 2000.0f * e * forceInputCurve.Evaluate(v);
            if (v > 0.0f) force -= 180.0f;
            rb->addForce(forward * force);
        }
    } else if (EarlierKeys::held(engine::Key::W)) {
        if (v < topSpeedForward) rb->addForce(forward * (2000.0f * forceInputCurve.Evaluate(v) + 60.0f));
    }
}

void DemoCarControlSphereForces::onFrame() {
    engine::RigidBody* rb = body();
    if (rb == nullptr) return;
    const float dt = engine().time().deltaTime();
    const float target = EarlierKeys::held(engine::Key::D) ? 1.0f : EarlierKeys::held(engine::Key::A) ? -1.0f : 0.0f;
    steering += (target - steering) * 0.3f;

    // Moves on at the last known velocity first and then closes 20 % of the gap to the body;
    // easing alone would trail further behind the faster the body moves.
    const glm::vec3 extrapolated = transform().position() + lastVelocity_ * dt;
    transform().setPosition(engine::math::lerpClamped(extrapolated, rb->position(), 0.2f));
    transform().setRotation(glm::slerp(transform().rotation(), rb->rotation(), 0.35f));
    lastVelocity_ = rb->velocity();

    const glm::vec3 forward = rb->rotation() * glm::vec3(0, 0, 1);
    const float v = glm::dot(rb->velocity(), forward);
    float w = (glm::inverse(rb->rotation()) * rb->angularVelocity()).y;
    // Rolling backwards, the same yaw bends the path to the other side, so the lean has to change
    // sides too.
    if (!(v > 0.0f)) w = -w;
    // A frame of zero length counts as no acceleration instead of dividing by zero.
    const float a = dt > 0.0f ? (v - lastForwardSpeed_) / dt : 0.0f;
    lastForwardSpeed_ = v;
    // A spring against a push: the sine pulls back toward 0, hardest at 45 degrees, where it is -1
    // and gives -40. Speeding up leans toward negative angles: mass 10 at 4 m/s² gives 0.15 * 10 *
    // 4 = 6.
    accelerationLeanAngle += (std::sin(accelerationLeanAngle / 180.0f * -kTwoPi) * 40.0f - 0.15f * mass * a) * dt * 0.1f;
    concentricLeanAngle += (24.0f * w + std::sin(concentricLeanAngle / 180.0f * -kTwoPi) * 80.0f) * dt;
    if (engine::SceneObject* shell = object().findChild("Body")) {
        const glm::vec3 euler = engine::math::toEuler(transform().rotation());
        shell->transform().setRotation(
            engine::math::fromEuler(euler + glm::vec3(accelerationLeanAngle, 0.0f, concentricLeanAngle)));
    }
}
