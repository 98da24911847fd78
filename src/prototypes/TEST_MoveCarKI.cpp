/*
 * Moves a character controller from two axes. processActions computes the new speed, turns the car
 * by it, then makes one Move that joins forward travel and fall. The movement status picks how the
 * fall is computed, and the two jump box messages change that status.
 */
#include "prototypes/TEST_MoveCarKI.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterController.h"
#include "prototypes/CharacterCarSteps.h"

TEST_MoveCarKI::TEST_MoveCarKI() {
    declareMessage("onJumpingBoxTrigger", [this](const std::string&) { onJumpingBoxTrigger(); });
    declareMessage("onJumpingBoxTriggerExit", [this](const std::string&) { onJumpingBoxTriggerExit(); });
}

void TEST_MoveCarKI::onCreate() {
    controller = object().getComponent<engine::CharacterController>();
    // A missing controller is added, so the car works on a bare object too.
    if (controller == nullptr) controller = &object().addComponent<engine::CharacterController>();
}

void TEST_MoveCarKI::processActions(float vertical, float horizontal) {
    processActions(vertical, horizontal, engine().time().deltaTime());
}

void TEST_MoveCarKI::processActions(float vertical, float horizontal, float dt) {
    // The order matters: the rotation uses the new speed, and Move reads the forward direction
    // after the turn.
    calculateSpeed(vertical, dt);
    calculateRotation(horizontal, dt);
    if (controller == nullptr) return;
    controller->Move(transform().forward() * currentSpeed * dt +
                     glm::vec3(0.0f, -calculateSpeedDownwards(dt) * dt, 0.0f));
}

void TEST_MoveCarKI::calculateSpeed(float axis, float dt) {
    if (controller) {
        // The controller's own velocity, without its vertical part, goes into the speed step
        // beside the wanted speed.
        const glm::vec3 v = controller->velocity();
        horizontalVelocity = std::hypot(v.x, v.z);
    }
    const CharacterCarSteps::Limits limits{maxSpeed, maxSpeedBackwards, accelleration, accellerationBackwards,
                                           decelleration};
    currentSpeed = CharacterCarSteps::NextSpeed(currentSpeed, horizontalVelocity, axis, limits, dt);
    accellerating = axis != 0.0f;
}

void TEST_MoveCarKI::calculateRotation(float axis, float dt) {
    if (currentSpeed == 0.0f) return;
    const float r = calculateRadius(currentSpeed, axis);
    // Distance travelled over radius is the turn in radians. Speed 10, radius 50 and dt 0.02 give
    // 0.004, or 0.23 degrees; a standing car has already returned.
    const float yaw = dt * currentSpeed / r * rad_to_degree_const * engine::math::sign(axis);
    transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * transform().rotation());
}

float TEST_MoveCarKI::calculateRadius(float v, float steering) {
    currentRadius = CharacterCarSteps::TurnRadius(v, maxSpeed, steering, radiusMin, radiusMax, radiusInfinite);
    return currentRadius;
}

float TEST_MoveCarKI::calculateSpeedDownwards(float dt) {
    // While driving nothing accumulates: 1000 * 0.02 gives a steady 20 m/s downward. In a jump the
    // speed grows frame by frame and restarts whenever the controller is grounded.
    if (movementStatus != MovementStatus::JUMPING) return gravityInDrivingMode * dt;
    if (controller && controller->isGrounded()) speedDownwards = 0.0f;
    speedDownwards += gravityInJumpingMode * dt;
    return speedDownwards;
}

void TEST_MoveCarKI::onJumpingBoxTrigger() { movementStatus = MovementStatus::JUMPING; }

void TEST_MoveCarKI::onJumpingBoxTriggerExit() {
    // Leaving the box only starts a wait for the landing, so the strong driving gravity does not
    // pull the car out of the air. The object is passed as a parameter because a coroutine keeps
    // its parameters, while captures would die with the temporary lambda.
    startTask([](TEST_MoveCarKI* self) -> engine::Task {
        co_await engine::waitUntil([self] { return self->controller && self->controller->isGrounded(); });
        self->movementStatus = MovementStatus::DRIVING_ON_GROUND;
    }(this));
}
