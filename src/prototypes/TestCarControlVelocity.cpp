/*
 * Samples the keys each frame and applies them in the physics step, where a grounded car gets a
 * new velocity along its heading.
 */
#include "prototypes/TestCarControlVelocity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/GroundRay.h"

void TestCarControlVelocity::onCreate() {
    body_ = object().getComponent<engine::RigidBody>();
    if (body_ != nullptr) body_->setCenterOfMass(glm::vec3(0.0f));
}

bool TestCarControlVelocity::IsGrounded() const {
    // Starts half a metre up and looks straight down in the world, so it reaches 5 cm below the
    // pivot.
    return GroundRay::below(transform().position() + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), 0.55f, body_).hit;
}

void TestCarControlVelocity::onFrame() {
    speedInput = EarlierKeys::held(engine::Key::S) ? -0.3f : 0.3f;
    steering = EarlierKeys::held(engine::Key::A) ? -1.0f : EarlierKeys::held(engine::Key::D) ? 1.0f : 0.0f;
}

void TestCarControlVelocity::onFixedStep() {
    if (body_ == nullptr || !IsGrounded()) return;
    float speed = glm::length(body_->velocity());
    if (speed <= 40.0f) speed += speedInput;
    body_->setVelocity(transform().forward() * speed);
    // Replaces the whole spin, so pitch and roll rates become zero too.
    body_->setAngularVelocity({0.0f, steering, 0.0f});
}
