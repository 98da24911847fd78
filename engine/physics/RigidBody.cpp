// RigidBody: the component's side of a body; the world's record holds the Bullet body.
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

using physics_detail::compose;
using physics_detail::Pose;
using physics_detail::toBt;
using physics_detail::toGlm;

using math::isFinite;
using math::isUsableRotation;

namespace {

// Every refused input names the body and the entry point, so a NaN is traced to where it came in.
void refuse(const SceneObject& object, const char* what) {
    Log::error("rigid body on '{}': {} that is not finite ignored", object.name(), what);
}

}  // namespace

// A body destroyed while still joined leaves the world first, so the world is not left holding a
// reference to a dead component.
RigidBody::~RigidBody() {
    if (world_) world_->removeBody(*this);
}

void RigidBody::onEnable() {
    // A body that has already joined stays as it is; enabling twice must not add it twice.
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
    // A record can exist before its Bullet body does, so both are tested; until then the transform
    // gives the pose. Bullet's own pose sits at the centre of mass, hence the conversion through
    // pivot().
    if (record_ && record_->rb) return record_->pivot().position;
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    if (record_ && record_->rb) return record_->pivot().rotation;
    return transform().rotation();
}

// Goes through teleport with the current rotation and velocities passed explicitly, because
// teleport's defaults would zero the velocities.
void RigidBody::setPosition(const glm::vec3& p) { teleport(p, rotation(), velocity(), angularVelocity()); }

void RigidBody::setRotation(const glm::quat& q) { teleport(position(), q, velocity(), angularVelocity()); }

void RigidBody::teleport(const glm::vec3& p, const glm::quat& q, const glm::vec3& v, const glm::vec3& w) {
    // Everything is checked before anything is written, so a refused teleport leaves pose and
    // velocities untouched.
    if (!isFinite(p) || !isFinite(v) || !isFinite(w) || !isUsableRotation(q)) {
        refuse(object(), "teleport to a pose or velocity");
        return;
    }
    const glm::quat rot = glm::normalize(q);
    // The transform and the kept velocities are set first, so a body without a Bullet counterpart
    // is teleported too.
    transform().setPositionAndRotation(p, rot);
    velocity_ = v;
    angularVelocity_ = w;
    if (!record_ || !record_->rb) return;
    auto& b = *record_;
    // b.frame leads from the pivot to Bullet's centre-of-mass frame. With the pivot at (0, 1, 0),
    // no rotation and a frame offset of (0, -0.5, 0), Bullet's body goes to (0, 0.5, 0).
    const btTransform t = toBt(compose(Pose{p, rot}, b.frame));
    b.rb->setWorldTransform(t);
    // Bullet keeps a second pose for interpolation and derives a kinematic body's velocity from
    // the change since it. Left at the old place, the jump would count as motion.
    b.rb->setInterpolationWorldTransform(t);
    b.rb->setLinearVelocity(toBt(v));
    b.rb->setAngularVelocity(toBt(w));
    b.rb->setInterpolationLinearVelocity(toBt(v));
    b.rb->setInterpolationAngularVelocity(toBt(w));
    b.rb->activate(true);
    // A move requested before the teleport is dropped, or the next step would still head for the
    // old target.
    b.hasMoveTarget = false;
    // Refreshes the broadphase box now, so queries before the next step find the body at its new
    // place. Bullet needs the body to be in its world for this.
    if (b.inBullet) world_->state().dynamics->updateSingleAabb(b.rb.get());
    // Stores what the transform reports rather than p and rot, since passing through a parent's
    // transform can round them.
    b.readBack = {transform().position(), transform().rotation()};
    b.hasReadBack = true;
    world_->state().structureDirty = true;  // attached triggers follow before the next ray cast
}

void RigidBody::movePosition(const glm::vec3& p) {
    if (!isFinite(p)) {
        refuse(object(), "move to a position");
        return;
    }
    if (!record_) {
        transform().setPosition(p);
        return;
    }
    // The first move since the last target was used starts from the current pose, so movePosition
    // alone keeps the rotation. A moveRotation that follows finds hasMoveTarget set and leaves
    // this position in place.
    if (!record_->hasMoveTarget) record_->moveTarget = {position(), rotation()};
    record_->moveTarget.position = p;
    record_->hasMoveTarget = true;
}

void RigidBody::moveRotation(const glm::quat& q) {
    if (!isUsableRotation(q)) {
        refuse(object(), "move to a rotation");
        return;
    }
    if (!record_) {
        transform().setRotation(glm::normalize(q));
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
    if (!isFinite(v)) {
        refuse(object(), "velocity");
        return;
    }
    // Kept on this side as well, so a velocity set before the Bullet body exists is not lost.
    velocity_ = v;
    if (record_ && record_->rb) {
        record_->rb->setLinearVelocity(toBt(v));
        // Bullet does not integrate a sleeping body, so the new velocity would have no effect
        // without waking it.
        record_->rb->activate(true);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (record_ && record_->rb) return toGlm(record_->rb->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (!isFinite(w)) {
        refuse(object(), "angular velocity");
        return;
    }
    angularVelocity_ = w;
    if (record_ && record_->rb) {
        record_->rb->setAngularVelocity(toBt(w));
        record_->rb->activate(true);
    }
}

glm::vec3 RigidBody::pointVelocity(const glm::vec3& worldPoint) const {
    // Example: moving at (0, 0, 10) and turning at (0, 2, 0), a point 1 m along +x from the centre
    // of mass gets a cross product of (0, 0, -2), so it moves at (0, 0, 8).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::setMass(float kg) {
    // Written as !(kg > 0) so that a NaN is rejected along with zero and negative masses.
    if (!(kg > 0.0f) || !std::isfinite(kg)) throw std::invalid_argument("rigid body mass must be positive and finite");
    if (kg == mass_) return;
    mass_ = kg;
    massPropertiesChanged();
}

void RigidBody::setDrag(float perSecond) {
    if (!isFinite(perSecond)) {
        refuse(object(), "drag");
        return;
    }
    // A negative drag would make the per-step factor exceed 1 and speed the body up.
    drag_ = perSecond < 0.0f ? 0.0f : perSecond;
}

void RigidBody::setAngularDrag(float perSecond) {
    if (!isFinite(perSecond)) {
        refuse(object(), "angular drag");
        return;
    }
    angularDrag_ = perSecond < 0.0f ? 0.0f : perSecond;
}

void RigidBody::setMaxAngularSpeed(float radPerSecond) {
    // A NaN or negative cap becomes 0; infinity passes both tests and is stored as it is.
    maxAngularSpeed_ = std::isnan(radPerSecond) || radPerSecond < 0.0f ? 0.0f : radPerSecond;
}

glm::vec3 RigidBody::centerOfMass() const {
    // Mass changes are only marked when made, so this getter may have to run the pending work
    // before the value is current.
    if (world_) world_->state().sync(false);
    return centerOfMass_;
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
    if (!isFinite(local)) {
        refuse(object(), "centre of mass");
        return;
    }
    // Marks the value as set by hand, so that recomputing from the colliders keeps it.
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
        // Sync comes before the read because a changed centre of mass moves the origin of Bullet's
        // body.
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
    if (!isFinite(diagonal) || diagonal.x < 0 || diagonal.y < 0 || diagonal.z < 0) {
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
    if (!isUsableRotation(rotation)) {
        refuse(object(), "inertia tensor rotation");
        return;
    }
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
    // Without a record there is nothing to mark; the values already stored in the members wait for
    // the body to join.
    if (!record_) return;
    record_->massDirty = true;
    world_->state().structureDirty = true;
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    // A sleeping body would otherwise not respond to the changed gravity setting until something
    // else woke it.
    wakeUp();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (record_) {
        record_->modeDirty = true;
        // A target set under the old mode must not carry over into the new one.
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
        // Forced because Bullet's plain setter refuses to leave DISABLE_DEACTIVATION. The timer
        // reset below makes the body's rest time count from zero.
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
    if (!isFinite(force)) {
        refuse(object(), "force");
        return;
    }
    // Each mode has its own sum, since mass and step time enter differently: for 2 kg and a 0.02 s
    // step, 10 as Force gives 0.1 m/s, as Impulse 5 m/s, as Acceleration 0.2 m/s and as
    // VelocityChange 10 m/s.
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        case ForceMode::Acceleration: pending_.acceleration += force; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.velocityChange += force; break;
    }
    pending_.any = true;
}

// Turned into world axes with the rotation at the time of the call; turning the body before the
// step does not redirect it.
void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void RigidBody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!isFinite(torque)) {
        refuse(object(), "torque");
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
    // Both inputs are checked here, so a bad point cannot leave the force added without its
    // torque.
    if (!isFinite(force) || !isFinite(worldPoint)) {
        refuse(object(), "force at a position");
        return;
    }
    addForce(force, mode);
    // The torque is lever arm cross force: 10 N along +y applied 2 m along +x from the centre of
    // mass gives 20 N m about +z. A force through the centre of mass adds none.
    addTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

}  // namespace engine
