/*
 * Moves a character controller from two axis values. Each frame the new speed is worked out first,
 * the heading is turned by the arc that speed covers, and one Move then applies forward and
 * downward motion together. The jump box messages change movementStatus, which decides whether the
 * downward speed is set afresh or builds up as in a fall.
 */
#include "prototypes/moveCar_KI.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterController.h"
#include "prototypes/CharacterCarSteps.h"
#include "prototypes/EarlierKeys.h"

moveCar_KI::moveCar_KI() {
    declareMessage("onJumpingBoxTrigger", [this](const std::string&) { movementStatus = MovementStatus::JUMPING; });
    declareMessage("onJumpingBoxTriggerExit", [this](const std::string&) {
        // Leaving the trigger does not end the jump, as the car may still be in the air. The task
        // keeps JUMPING until the controller reports ground.
        startTask([](moveCar_KI* self) -> engine::Task {
            // Back to driving on the first frame the car stands on the ground again.
            co_await engine::waitUntil([self] { return self->controller_ && self->controller_->isGrounded(); });
            self->movementStatus = MovementStatus::DRIVING_ON_GROUND;
        }(this));
    });
}

void moveCar_KI::onCreate() {
    controller_ = object().getComponent<engine::CharacterController>();
    if (controller_ == nullptr) controller_ = &object().addComponent<engine::CharacterController>();
    engine::Log::info("moveCar_KI start time: {}", engine::Clock::Now());
}

float moveCar_KI::TurnRadius(float speed, float steering) const {
    return CharacterCarSteps::TurnRadius(speed, maxSpeed, steering, radiusMin, radiusMax, radiusInfinite);
}

void moveCar_KI::Drive(float vertical, float horizontal, float dt) {
    if (controller_ == nullptr) return;
    const glm::vec3 v = controller_->velocity();
    const CharacterCarSteps::Limits limits{maxSpeed, maxSpeedBackwards, accelleration, accellerationBackwards,
                                           decelleration};
    // The step gets the controller's measured horizontal speed as well as the stored one; vertical
    // motion is left out of it.
    currentSpeed = CharacterCarSteps::NextSpeed(currentSpeed, std::hypot(v.x, v.z), vertical, limits, dt);

    if (currentSpeed != 0.0f && horizontal != 0.0f) {
        const float radius = TurnRadius(currentSpeed, horizontal);
        // Arc length over radius is the angle in radians: 20 m/s on a 20 m radius for 0.02 s gives
        // 0.02 rad, about 1.15 degrees. A negative speed flips the sign, so the car turns the
        // other way in reverse.
        const float yaw = dt * currentSpeed / radius * 57.29578f * engine::math::sign(horizontal);
        transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * transform().rotation());
    }

    if (movementStatus == MovementStatus::DRIVING_ON_GROUND) {
        // Assigned, not summed: at dt 0.02 this is 20 m/s, which presses the car 0.4 m down in
        // that frame however long it has been driving.
        downwardSpeed = gravityInDrivingMode * dt;
    } else if (controller_->isGrounded()) {
        // Drops the large driving value while the car still touches the ground, so the fall starts
        // from 0.
        downwardSpeed = 0.0f;
    } else {
        downwardSpeed += dt * gravityInJumpingMode;
    }
    controller_->Move(transform().forward() * currentSpeed * dt + glm::vec3(0, -downwardSpeed * dt, 0));
}

void moveCar_KI::onFrame() {
    Drive(EarlierKeys::axis("Vertical"), EarlierKeys::axis("Horizontal"), engine().time().deltaTime());
}
