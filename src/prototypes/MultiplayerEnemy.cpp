/*
 * Carries a remote car onward from its last driving report: the reported steering angle and
 * movement type go into the vehicle model, which yields a yaw step and then updates the speed, and
 * the result is written to the transform and the body.
 */
#include "prototypes/MultiplayerEnemy.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

void MultiplayerEnemy::onCreate() { vehicle_ = std::make_unique<Vehicle01>(object()); }

void MultiplayerEnemy::DeadReckoning(float dt) {
    vehicle_->SteeringWheelAngle = lastReport.steeringWheelAngle;
    vehicle_->MovementType = lastReport.movementType;
    const float yaw = vehicle_->CalculateCurrentCarTurnAngle(speed, dt);
    transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * transform().rotation());
    vehicle_->RecalculateCurrentSpeed(speed, dt);
    if (engine::RigidBody* body = vehicle_->rigidBody()) {
        // The rotation has to be set before this read, or the velocity would lag one step behind
        // the heading.
        const glm::vec3 v = transform().forward() * speed;
        body->setVelocity({v.x, body->velocity().y, v.z});
    }
}

void MultiplayerEnemy::PrintDeltaTime() const {
    engine::Log::info("Delta Time: {}", static_cast<double>(engine::Clock::Now() - lastReport.sendTime) / 1000.0);
}
