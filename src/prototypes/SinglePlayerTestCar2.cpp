/*
 * Turns held keys into steering angle, motor torque and brake on the vehicle model each physics
 * step, leaving the motion itself to the wheel physics.
 */
#include "prototypes/SinglePlayerTestCar2.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/GroundRay.h"

void SinglePlayerTestCar2::onCreate() {
    body_ = object().getComponent<engine::RigidBody>();
    vehicle_ = std::make_unique<Vehicle01>(object());
    // The marker's local position is used as it is, so the marker should be a direct child of the
    // car.
    if (body_ != nullptr)
        if (engine::SceneObject* c = centerOfMass.get()) body_->setCenterOfMass(c->transform().localPosition());
}

bool SinglePlayerTestCar2::IsGrounded() const {
    const glm::vec3 down = -transform().up();
    return GroundRay::below(transform().position(), down, 0.23f, body_).hit;
}

void SinglePlayerTestCar2::onFixedStep() {
    using engine::Key;
    const Key accelerateKey = steerable ? Key::W : Key::Up, brakeKey = steerable ? Key::S : Key::Down;
    const Key leftKey = steerable ? Key::A : Key::Left, rightKey = steerable ? Key::D : Key::Right;
    vehicle_->SteerWithWheelColliders(EarlierKeys::held(rightKey) ? 4.0f : EarlierKeys::held(leftKey) ? -4.0f : 0.0f);
    // With neither key held, torque and brake are not touched. With both held, the accelerate
    // block runs last and wins.
    if (EarlierKeys::held(brakeKey)) {
        vehicle_->SetBrake(800.0f);
        vehicle_->SetTorque(0.0f);
    }
    if (EarlierKeys::held(accelerateKey)) {
        engine::Log::info("accelerate");
        vehicle_->SetTorque(800.0f);
        vehicle_->SetBrake(0.0f);
    }
}
