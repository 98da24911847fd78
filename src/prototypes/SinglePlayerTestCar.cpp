/*
 * Reads the body's speed along its heading, changes it by the held keys and writes it back as a
 * pure forward velocity. That happens only on the ground and once a crash has settled; until then
 * physics moves the body alone.
 */
#include "prototypes/SinglePlayerTestCar.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/GroundRay.h"

void SinglePlayerTestCar::onCreate() {
    body_ = object().getComponent<engine::RigidBody>();
    vehicle_ = std::make_unique<Vehicle01>(object());
}

bool SinglePlayerTestCar::IsGrounded() const {
    const glm::vec3 down = -transform().up();
    return GroundRay::below(transform().position() - down * 0.01f, down, 1.2f, body_).hit;
}

void SinglePlayerTestCar::onFixedStep() {
    if (body_ == nullptr) return;
    using engine::Key;
    const Key accelerateKey = steerable ? Key::W : Key::Up, brakeKey = steerable ? Key::S : Key::Down;
    const Key leftKey = steerable ? Key::A : Key::Left, rightKey = steerable ? Key::D : Key::Right;
    // Signed, so a car rolling backward keeps its negative speed down to the limit of -10.
    float speed = glm::dot(body_->velocity(), transform().forward());
    if (EarlierKeys::held(accelerateKey)) speed += 0.2f;
    if (EarlierKeys::held(brakeKey)) speed -= steerable ? 0.2f : 0.4f;
    speed = std::clamp(speed, -10.0f, steerable ? 40.0f : 45.0f);
    // -1 means no crash yet; otherwise 100 ms must pass after the latest one.
    const bool settled = lastContactTime < 0 || engine::Clock::Now() > lastContactTime + 100;
    if (!IsGrounded() || !settled) return;
    vehicle_->SteerWithWheelColliders(EarlierKeys::held(rightKey) ? 4.0f : EarlierKeys::held(leftKey) ? -4.0f : 0.0f);
    // Undoes the switch-off from onContactBegin, reached only when the car is settled and
    // grounded.
    vehicle_->SetWheelsActive(true);
    body_->setVelocity(transform().forward() * speed);
}

void SinglePlayerTestCar::onContactBegin(const engine::Collision& collision) {
    const engine::Collider* other = collision.collider;
    // Ground is told apart by the object's name prefix, so renamed terrain would count as a crash,
    // as does a contact without a collider.
    if (other != nullptr && other->object().name().rfind("TrackTer", 0) == 0) return;
    lastContactTime = engine::Clock::Now();
    if (vehicle_) vehicle_->SetWheelsActive(false);
}
