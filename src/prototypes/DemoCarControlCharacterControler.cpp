/*
 * Moves a character controller by keys and its own gravity, keeping speed and verticalSpeed from
 * frame to frame, so the car rolls on when no key is held.
 */
#include "prototypes/DemoCarControlCharacterControler.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "prototypes/EarlierKeys.h"

void DemoCarControlCharacterControler::onCreate() {
    controller_ = object().getComponent<engine::CharacterController>();
    // onFrame uses the controller without a null check, so one is added where the object has none.
    if (controller_ == nullptr) controller_ = &object().addComponent<engine::CharacterController>();
}

bool DemoCarControlCharacterControler::IsGrounded2() const {
    // Finds ground between 0.4 and 0.75 below the object's origin.
    return engine::Physics::raycast(transform().position() - glm::vec3(0, 0.4f, 0), glm::vec3(0, -1, 0), 0.35f).hit;
}

void DemoCarControlCharacterControler::onFrame() {
    const float dt = engine().time().deltaTime();
    if (EarlierKeys::held(engine::Key::W)) speed += 10.0f * dt;
    if (EarlierKeys::held(engine::Key::S)) speed -= 10.0f * dt;
    speed = std::clamp(speed, -5.0f, 10.0f);
    float turn = 0.0f;
    if (EarlierKeys::held(engine::Key::A)) turn -= 30.0f;
    if (EarlierKeys::held(engine::Key::D)) turn += 30.0f;
    if (turn != 0.0f)
        transform().setRotation(glm::angleAxis(glm::radians(turn * dt), glm::vec3(0, 1, 0)) * transform().rotation());
    // Standing on the ground stops the fall; otherwise the speed would grow without end.
    if (controller_->isGrounded() && verticalSpeed < 0.0f) verticalSpeed = 0.0f;
    // Applied after the reset, so a standing car still moves down a little (0.196 m/s at a 0.02 s
    // frame) and keeps meeting the ground.
    verticalSpeed -= 9.81f * dt;
    controller_->Move(transform().forward() * speed * dt + glm::vec3(0, verticalSpeed * dt, 0));
}
