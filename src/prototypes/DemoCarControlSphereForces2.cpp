/*
 * Turns the keys read each frame into forces on the car's own body at the fixed step, with
 * speedInput and steering as the link between the two.
 */
#include "prototypes/DemoCarControlSphereForces2.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/EarlierKeys.h"
#include "prototypes/GroundRay.h"

void DemoCarControlSphereForces2::onCreate() { body_ = object().getComponent<engine::RigidBody>(); }

bool DemoCarControlSphereForces2::IsGrounded2() const {
    return GroundRay::below(transform().position() + glm::vec3(0, 0.5f, 0), glm::vec3(0, -1, 0), 0.85f, body_).hit;
}

void DemoCarControlSphereForces2::onFrame() {
    speedInput = EarlierKeys::held(engine::Key::W) ? 0.3f : EarlierKeys::held(engine::Key::S) ? -0.3f : 0.0f;
    const float target = EarlierKeys::held(engine::Key::D) ? 1.0f : EarlierKeys::held(engine::Key::A) ? -1.0f : 0.0f;
    // Closes a fortieth of the gap per frame: from 0, a held key reaches about 78 % after 60
    // frames.
    steering += (target - steering) * 0.025f;
}

void DemoCarControlSphereForces2::onFixedStep() {
    if (body_ == nullptr) return;
    body_->addTorque(-transform().up() * steering * -200.0f);
    // Scaled by the input: 3000 with W or S held, nothing with neither.
    if (!IsGrounded2()) body_->addForce(glm::vec3(0, -10000.0f * std::fabs(speedInput), 0));
    // The length also counts sideways and falling speed.
    if (glm::length(body_->velocity()) < 50.0f) body_->addForce(transform().forward() * speedInput * 20000.0f);
}
