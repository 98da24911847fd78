/*
 * Runs one driving step: the measured velocity and the input choose the movement type, the input
 * and the current speed set the steering angle, the model updates the speed, and a ground check
 * decides whether velocity and yaw are applied. Off the ground the model still runs, but neither
 * is written.
 */
#include "prototypes/PlayerCarControl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"

void PlayerCarControl::onCreate() { vehicle_ = std::make_unique<Vehicle01>(object()); }

void PlayerCarControl::FeedInputToVehicleNoWheelColliders(float dt) {
    engine::RigidBody* body = vehicle_->rigidBody();
    engine::Input* input = EarlierKeys::input();
    const glm::vec3 velocity = vehicle_->Velocity();
    glm::vec3 flat(velocity.x, 0.0f, velocity.z);
    float horizontal = glm::length(flat);
    if (glm::dot(flat, transform().forward()) < 0.0f) horizontal = -horizontal;

    const bool left = EarlierKeys::held(engine::Key::A), right = EarlierKeys::held(engine::Key::D);
    const bool touch = input != nullptr && !input->touches().empty();
    using Type = DEPRECATEDVehicle::MovementTypes;
    // Touch or both keys ask for backwards, anything else for forwards; the car brakes while its
    // motion opposes that. At 5 m/s forwards a touch gives BRAKE, at 0.05 m/s ACCELERATE_BACK.
    if (touch || (left && right))
        vehicle_->MovementType = horizontal > 0.1f ? Type::BRAKE : Type::ACCELERATE_BACK;
    else
        vehicle_->MovementType = horizontal > -0.1f ? Type::ACCELERATE : Type::BRAKE_BACK;

    const float tilt = input != nullptr ? input->accelerationX() : 0.0f;
    const float steer = left ? -25.0f : right ? 25.0f : tilt * 100.0f;
    // Steering weakens with speed: a held key gives 25 * 0.24 = 6 at standstill and 1.2 at top
    // speed.
    vehicle_->SteeringWheelAngle = steer * ((1.0f - speed / vehicle_->MaxSpeed()) * 0.8f + 0.2f) * 0.24f;
    vehicle_->RecalculateCurrentSpeed(speed, dt);

    const glm::vec3 down = -transform().up();
    if (body != nullptr && engine::Physics::raycast(transform().position(), down, 2.5f).hit) {
        body->setVelocity(transform().forward() * speed);
        const float yaw = vehicle_->CalculateCurrentCarTurnAngle(speed, dt);
        transform().setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * transform().rotation());
    }
}
