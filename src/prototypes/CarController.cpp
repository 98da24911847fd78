/*
 * Moves a car by way of a separate rolling sphere. onFrame reads the axes, turns the car and sets
 * it on the sphere; onFixedStep looks for ground, tilts the car and pushes the sphere with the
 * speedInput the last frame stored. In return the physics step sets grounded, which lets the next
 * frame steer. Both do nothing while the sphere does not resolve.
 */
#include "prototypes/CarController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "prototypes/EarlierKeys.h"

engine::RigidBody* CarController::sphere() const {
    engine::SceneObject* o = rb.get();
    return o ? o->getComponent<engine::RigidBody>() : nullptr;
}

void CarController::onCreate() {
    if (rb.get() == nullptr) {
        // The sphere rolls beside the car; the car's own colliders stay out of its way.
        auto& ball = engine().createObject(object().name() + "_Sphere");
        ball.setLayer(object().layer());
        ball.transform().setPosition(transform().position() + glm::vec3(0, 0.5f, 0));
        ball.addComponent<engine::SphereCollider>(0.5f);
        auto& body = ball.addComponent<engine::RigidBody>();
        body.setMass(50.0f);
        body.setSleepingAllowed(false);
        rb = ball.ref();
    }
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
}

// The sphere is destroyed with the car, whether onCreate made it or rb was set beforehand.
void CarController::onDestroy() {
    if (engine::SceneObject* o = rb.get()) o->destroy();
}

void CarController::onFrame() {
    engine::RigidBody* body = sphere();
    if (body == nullptr) return;
    const float vertical = EarlierKeys::axis("Vertical");
    turnInput = EarlierKeys::axis("Horizontal");
    // Forward and reverse have their own strengths: with the defaults a full axis gives 8000 or
    // -4000.
    speedInput = vertical > 0.0f ? vertical * forwardAccel * 1000.0f : vertical < 0.0f ? vertical * reversAccel * 1000.0f : 0.0f;
    const float dt = engine().time().deltaTime();
    if (grounded) {
        // The vertical axis is a factor, so the car cannot turn without drive and turns the other
        // way in reverse. Full axes at a dt of 0.02 give 180 * 0.02 = 3.6 degrees.
        const float yaw = turnInput * turnStrength * dt * vertical;
        transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * transform().rotation());
    }
    // Lowers the car by the sphere's radius, to the sphere's lowest point.
    transform().setPosition(body->position() - glm::vec3(0, 0.5f, 0));
    if (EarlierKeys::down(engine::Key::R)) debugMode = !debugMode;
    if (debugMode && EarlierKeys::down(engine::Key::P)) engine::Log::info("grounded: {}", grounded);
}

void CarController::onFixedStep() {
    engine::RigidBody* body = sphere();
    if (body == nullptr) return;
    engine::SceneObject* start = groundRayPoint.get();
    const glm::vec3 origin = start ? start->transform().position() : transform().position() + glm::vec3(0, 0.1f, 0);
    grounded = false;
    for (const engine::RaycastHit& hit :
         engine::Physics::raycastAll(origin, -transform().up(), groundRayLength, whatIsGround, engine::TriggerQuery::Ignore)) {
        // The ray can meet the car's own sphere, which must not count as ground.
        if (hit.rigidBody() == body) continue;
        grounded = true;
        // Stand on the ground's slope, keeping the heading.
        const glm::quat tilt = engine::math::fromToRotation(transform().up(), hit.normal);
        transform().setRotation(tilt * transform().rotation());
        break;
    }
    if (grounded) {
        body->setDrag(dragOnGround);
        if (speedInput != 0.0f) body->addForce(transform().forward() * speedInput);
    } else {
        // Airborne, the drive force is left out and an extra pull of 10 * 100 = 1000 (defaults)
        // acts downward.
        body->setDrag(0.1f);
        body->addForce(glm::vec3(0, -1, 0) * gravityForce * 100.0f);
    }
}
