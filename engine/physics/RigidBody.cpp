// RigidBody: the component's side of a body; the world's record holds the Bullet body.
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

using physics_detail::compose;
using physics_detail::Pose;
using physics_detail::toBt;
using physics_detail::toGlm;

namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RigidBody::~RigidBody() {
    if (world_) world_->removeBody(*this);
}

void RigidBody::onEnable() {
    if (world_) return;
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) {
        world->addBody(*this);
    } else {
        Log::warning("rigid body on '{}' has no physics world to join", object().name());
    }
}

void RigidBody::onDisable() {
    if (world_) world_->removeBody(*this);
}

glm::vec3 RigidBody::position() const {
    if (record_ && record_->rb) return record_->pivot().position;
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    if (record_ && record_->rb) return record_->pivot().rotation;
    return transform().rotation();
}

void RigidBody::setPosition(const glm::vec3& p) { teleport(p, rotation(), velocity(), angularVelocity()); }

void RigidBody::setRotation(const glm::quat& q) { teleport(position(), q, velocity(), angularVelocity()); }

void RigidBody::teleport(const glm::vec3& p, const glm::quat& q, const glm::vec3& v, const glm::vec3& w) {
    if (!finite(p) || !finite(v) || !finite(w) || !std::isfinite(q.w)) {
        Log::error("rigid body on '{}': teleport to a pose or velocity that is not finite ignored", object().name());
        return;
    }
    const glm::quat rot = glm::normalize(q);
    transform().setPositionAndRotation(p, rot);
    velocity_ = v;
    angularVelocity_ = w;
    if (!record_ || !record_->rb) return;
    auto& b = *record_;
    const btTransform t = toBt(compose(Pose{p, rot}, b.frame));
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setLinearVelocity(toBt(v));
    b.rb->setAngularVelocity(toBt(w));
    b.rb->setInterpolationLinearVelocity(toBt(v));
    b.rb->setInterpolationAngularVelocity(toBt(w));
    b.rb->activate(true);
    b.hasMoveTarget = false;
    if (b.inBullet) world_->state().dynamics->updateSingleAabb(b.rb.get());
    b.readBack = {transform().position(), transform().rotation()};
    b.hasReadBack = true;
    world_->state().structureDirty = true;  // attached triggers follow before the next ray cast
}

void RigidBody::movePosition(const glm::vec3& p) {
    if (!record_) {
        transform().setPosition(p);
        return;
    }
    if (!record_->hasMoveTarget) record_->moveTarget = {position(), rotation()};
    record_->moveTarget.position = p;
    record_->hasMoveTarget = true;
}

void RigidBody::moveRotation(const glm::quat& q) {
    if (!record_) {
        transform().setRotation(q);
        return;
    }
    if (!record_->hasMoveTarget) record_->moveTarget = {position(), rotation()};
    record_->moveTarget.rotation = glm::normalize(q);
    record_->hasMoveTarget = true;
}

glm::vec3 RigidBody::velocity() const {
    if (record_ && record_->rb) return toGlm(record_->rb->getLinearVelocity());
    return velocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (!finite(v)) return;
    velocity_ = v;
    if (record_ && record_->rb) {
        record_->rb->setLinearVelocity(toBt(v));
        record_->rb->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (record_ && record_->rb) return toGlm(record_->rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!finite(w)) return;
    angularVelocity_ = w;
    if (record_ && record_->rb) {
        record_->rb->setAngularVelocity(toBt(w));
        record_->rb->activate(true);
    }
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::setMass(float kg) {
    if (!(kg > 0.0f) || !std::isfinite(kg)) throw std::invalid_argument("rigid body mass must be positive and finite");
    if (kg == mass_) return;
    mass_ = kg;
    massPropertiesChanged();
}

void RigidBody::setMaxAngularSpeed(float radPerSecond) {
    maxAngularSpeed_ = std::isnan(radPerSecond) || radPerSecond < 0.0f ? 0.0f : radPerSecond;
}

glm::vec3 RigidBody::centerOfMass() const {
    if (world_) world_->state().sync(false);
    return centerOfMass_;
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (!finite(local)) return;
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    massPropertiesChanged();
}

void RigidBody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    massPropertiesChanged();
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (record_ && record_->rb) {
        if (world_) world_->state().sync(false);
        return toGlm(record_->rb->getWorldTransform().getOrigin());
    }
    return position() + rotation() * centerOfMass_;
}

glm::vec3 RigidBody::inertiaTensor() const {
    if (world_) world_->state().sync(false);
    return inertia_;
}

glm::quat RigidBody::inertiaTensorRotation() const {
    if (world_) world_->state().sync(false);
    return inertiaRotation_;
}

void RigidBody::setInertiaTensor(const glm::vec3& diagonal) {
    if (!finite(diagonal) || diagonal.x < 0 || diagonal.y < 0 || diagonal.z < 0) {
        Log::error("rigid body on '{}': inertia tensor must be finite and not negative", object().name());
        return;
    }
    // Sync first so the rotation kept is the one computed from the colliders now in place.
    if (world_) world_->state().sync(false);
    customInertia_ = true;
    inertia_ = diagonal;
    massPropertiesChanged();
}

void RigidBody::setInertiaTensorRotation(const glm::quat& rotation) {
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x)) return;
    customInertiaRotation_ = true;
    inertiaRotation_ = glm::normalize(rotation);
    massPropertiesChanged();
}

void RigidBody::resetInertiaTensor() {
    customInertia_ = false;
    customInertiaRotation_ = false;
    massPropertiesChanged();
}

void RigidBody::massPropertiesChanged() {
    if (!record_) return;
    record_->massDirty = true;
    world_->state().structureDirty = true;
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    wakeUp();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (record_) {
        record_->modeDirty = true;
        record_->hasMoveTarget = false;
        world_->state().structureDirty = true;
        // Meshes below it may become allowed or not.
        for (auto& c : world_->state().colliders) c->dirty = c->dirty || c->body == record_;
    }
}

void RigidBody::setContinuousCollision(bool on) {
    if (on == continuous_) return;
    continuous_ = on;
    massPropertiesChanged();
}

void RigidBody::setSleepingAllowed(bool allowed) {
    if (allowed == sleepingAllowed_) return;
    sleepingAllowed_ = allowed;
    if (record_ && record_->rb && !kinematic_) {
        record_->rb->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        record_->rb->setDeactivationTime(0);
    }
}

bool RigidBody::isSleeping() const {
    return record_ && record_->rb && record_->inBullet && !record_->rb->isActive();
}

void RigidBody::wakeUp() {
    if (record_ && record_->rb) record_->rb->activate(true);
}

void RigidBody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!finite(force)) {
        Log::error("rigid body on '{}': force that is not finite ignored", object().name());
        return;
    }
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.acceleration += force; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.velocityChange += force; break;
    }
    pending_.any = true;
}

void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!finite(torque)) {
        Log::error("rigid body on '{}': torque that is not finite ignored", object().name());
        return;
    }
    switch (mode) {
        case ForceMode::Force: pending_.torque += torque; break;
        case ForceMode::Acceleration: pending_.angularAcceleration += torque; break;
        case ForceMode::Impulse: pending_.angularImpulse += torque; break;
        case ForceMode::VelocityChange: pending_.angularVelocityChange += torque; break;
    }
    pending_.any = true;
}

void RigidBody::addRelativeTorque(const glm::vec3& localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void RigidBody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint)) {
        Log::error("rigid body on '{}': force that is not finite ignored", object().name());
        return;
    }
    addForce(force, mode);
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

}  // namespace engine
