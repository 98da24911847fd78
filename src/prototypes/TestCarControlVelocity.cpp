#include "prototypes/TestCarControlVelocity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"

void TestCarControlVelocity::onCreate() {
    body_ = object().getComponent<engine::RigidBody>();
    if (body_ != nullptr) body_->setCenterOfMass(glm::vec3(0.0f));
}

bool TestCarControlVelocity::IsGrounded() const {
    for (const engine::RaycastHit& h :
         engine::Physics::raycastAll(transform().position() + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), 0.55f))
        if (h.rigidBody() != body_) return true;
    return false;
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
    body_->setAngularVelocity({0.0f, steering, 0.0f});
}
