// Keeping bodies in step with the scene and integrating what the game asked for: compound shapes
// and mass properties, moved transforms, forces, gravity and drag, and the poses written back.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

// Bullet's defaults (0.8 m/s, 1 rad/s) would freeze a slowly sliding box.
constexpr float kSleepLinear = 0.05f;   // m/s
constexpr float kSleepAngular = 0.05f;  // rad/s

Pose transformPose(const SceneObject& object) {
    const Transform& t = object.transform();
    return {t.position(), t.rotation()};
}

// Measures the body's current collision shape, so the shape must be set first. The zero values in
// the off case switch Bullet's continuous detection off for this body, also when an earlier call
// had switched it on.
void applyCcd(btRigidBody& rb, bool on) {
    if (!on) {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
        return;
    }
    btVector3 lo, hi;
    rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // The floor keeps the motion threshold above zero, which Bullet would read as no continuous
    // detection.
    const float smallest = std::max(0.01f, static_cast<float>(std::min({half.x(), half.y(), half.z()})));
    // Sweep a sphere well inside the body once it moves more than that sphere's radius in a step.
    rb.setCcdMotionThreshold(0.5f * smallest);
    rb.setCcdSweptSphereRadius(0.8f * smallest);
}

}  // namespace

BodyRecord* BodyRecord::of(const RigidBody& body) { return body.record_; }

// Compares bits, not numbers: 0 and -0 count as different, which costs one recomputation and never
// returns a stale pivot.
bool BodyRecord::PivotKey::operator==(const PivotKey& other) const {
    return std::memcmp(values, other.values, sizeof values) == 0;
}

// The Bullet pose is the object's pose followed by the centre of mass frame, so the object's pose
// comes from multiplying by the inverse frame. The result is kept with its inputs as key, and an
// unmoved body returns the very same bits each time. Before the Bullet body exists, the object's
// transform is the only source.
Pose BodyRecord::pivot() const {
    if (!rb) return transformPose(body->object());
    const btTransform& t = rb->getWorldTransform();
    PivotKey key;
    // Key layout: 0 to 8 hold the basis, 9 to 11 the origin, 12 to 14 the frame's position, and
    // the frame's rotation starts at 15.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) key.values[row * 3 + column] = t.getBasis()[row][column];
    for (int i = 0; i < 3; ++i) key.values[9 + i] = t.getOrigin()[i];
    std::memcpy(&key.values[12], &frame.position, sizeof frame.position);
    std::memcpy(&key.values[15], &frame.rotation, sizeof frame.rotation);
    if (pivotKeptValid && key == pivotKey) return pivotKept;
    pivotKept = compose(toPose(t), inverse(frame));
    pivotKey = key;
    pivotKeptValid = true;
    return pivotKept;
}

void WorldState::addBodyToBullet(BodyRecord& b) {
    if (b.inBullet || !b.rb) return;
    dynamics->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    const RigidBody& body = *b.body;
    // Forced, because Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION; a
    // body that was kinematic before could otherwise never sleep again.
    if (body.isKinematic() || !body.sleepingAllowed())
        b.rb->forceActivationState(DISABLE_DEACTIVATION);
    else
        b.rb->forceActivationState(ACTIVE_TAG);
    b.rb->setDeactivationTime(0);
    b.inBullet = true;
    b.kinematicInBullet = body.isKinematic();
    ++objectsRevision;
}

// Only leaves the dynamics world: the btRigidBody stays alive with its pose and velocities, so
// rebuildBody can change it and add it again.
void WorldState::removeBodyFromBullet(BodyRecord& b) {
    if (b.inBullet && b.rb) dynamics->removeRigidBody(b.rb.get());
    b.inBullet = false;
    ++objectsRevision;
}

// Builds or refreshes the Bullet body from its member colliders: mass properties first, then the
// compound shape around the new centre of mass, then pose, velocities and flags. The object's pose
// and the motion of its points survive the change.
void WorldState::rebuildBody(BodyRecord& b) {
    RigidBody& body = *b.body;
    // Must be read before b.frame is replaced below, since pivot() takes the frame out of the
    // Bullet pose.
    const Pose pivot = b.pivot();
    glm::vec3 v = body.velocity_, w = body.angularVelocity_;
    glm::vec3 oldCom = pivot.position;
    if (b.rb) {
        v = toGlm(b.rb->getLinearVelocity());
        w = toGlm(b.rb->getAngularVelocity());
        oldCom = toGlm(b.rb->getWorldTransform().getOrigin());
    }

    std::vector<MassElement> elements;
    for (const ColliderRecord* m : b.members) {
        MassElement e = massElementFor(*m->collider, m->scale);
        e.center = m->relative.position;
        e.rotation = m->relative.rotation;
        elements.push_back(e);
    }
    // The centre has to be settled before the inertia, which is computed about it. Values the game
    // set itself are kept, each independently of the others.
    if (!body.customCenterOfMass_) body.centerOfMass_ = centerOfVolume(elements);
    if (!body.customInertia_ || !body.customInertiaRotation_) {
        const PrincipalInertia computed = computeInertia(elements, body.mass_, body.centerOfMass_);
        if (!body.customInertia_) body.inertia_ = computed.diagonal;
        if (!body.customInertiaRotation_) body.inertiaRotation_ = computed.rotation;
    }
    const Pose frame{body.centerOfMass_, body.inertiaRotation_};

    // The shape and mass must not change while Bullet holds the body, as its broadphase entry is
    // made from the shape on adding.
    removeBodyFromBullet(b);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<ColliderRecord*> children;
    // Bullet takes the body origin as centre of mass and its axes as principal axes, so children
    // are placed relative to that frame. With the centre of mass at (0, 1, 0) and no rotation, a
    // collider at (0, 3, 0) becomes a child at (0, 2, 0).
    const Pose toFrame = inverse(frame);
    for (ColliderRecord* m : b.members) {
        auto shape = buildConvexShape(*m->collider, m->scale);
        // A collider that yields no shape is left out of both lists, so entry i of children still
        // matches child i of the compound.
        if (!shape) continue;
        shape->setUserPointer(m->collider);
        compound->addChildShape(toBt(compose(toFrame, m->relative)), shape.get());
        shapes.push_back(std::move(shape));
        children.push_back(m);
    }
    // A body without usable colliders still moves under forces, and Bullet needs some shape for
    // it.
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    btCollisionShape* shape = children.empty() ? static_cast<btCollisionShape*>(b.empty.get()) : compound.get();
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, shape, btVector3(0, 0, 0));
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b.info);
    } else {
        b.rb->setCollisionShape(shape);
    }
    // The old shapes are freed here, only after the body points at the new one. The compound does
    // not own its children, so childShapes has to keep them alive.
    b.compound = std::move(compound);
    b.childShapes = std::move(shapes);
    b.children = std::move(children);
    b.frame = frame;

    // The object stays put while the body origin moves with the frame. That shift corrects the
    // velocity below: spinning at 2 rad/s about z, a shift of 1 m along x adds 2 m/s along y.
    const btTransform world = toBt(compose(pivot, frame));
    b.rb->setWorldTransform(world);
    b.rb->setInterpolationWorldTransform(world);
    // The centre of mass moved inside a spinning body: keep every point's velocity.
    v += glm::cross(w, toGlm(world.getOrigin()) - oldCom);
    b.rb->setLinearVelocity(toBt(v));
    b.rb->setAngularVelocity(toBt(w));
    // The interpolation copies follow, so Bullet does not go on from the state before the rebuild.
    b.rb->setInterpolationLinearVelocity(toBt(v));
    b.rb->setInterpolationAngularVelocity(toBt(w));

    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.rb->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.rb->setMassProps(body.mass_, toBt(body.inertia_));
    }
    // Comes after setMassProps, which marks a body of zero mass as static; overwriting the flags
    // leaves a kinematic body purely kinematic.
    b.rb->setCollisionFlags(flags);
    b.rb->setFlags(BT_DISABLE_WORLD_GRAVITY);  // and no gyroscopic term
    // Gravity and damping are zero in Bullet because integrate() applies both itself; leaving them
    // on would count them twice.
    b.rb->setGravity(btVector3(0, 0, 0));
    b.rb->setDamping(0, 0);
    b.rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    // The world-space inertia depends on the mass properties and the rotation, so it is refreshed
    // after both are set.
    b.rb->updateInertiaTensor();
    applyCcd(*b.rb, body.continuous_);

    refreshFilterInfo();
    addBodyToBullet(b);
    b.shapeDirty = b.massDirty = b.modeDirty = false;
    // Forgetting the last read transform makes the next readBodyTransform take the object's pose
    // even if it is unchanged, and lets writeBack write once for a sleeping body.
    b.hasReadBack = false;
}

// Tells the game's own moves from the engine's by comparing the transform with readBack, the value
// last exchanged. Only a difference counts as a teleport, so the simulation's results are not fed
// back into it.
void WorldState::readBodyTransform(BodyRecord& b) {
    if (!b.rb || !b.inBullet) return;
    const Pose now = transformPose(b.body->object());
    if (b.body->isKinematic()) {
        if (b.hasMoveTarget) {
            // A swept move: Bullet derives the velocity that pushes dynamic bodies out of the way;
            // the substeps place it on its way (placeKinematicTargets).
            b.moveStart = b.rb->getWorldTransform();
            return;
        }
        if (b.hasReadBack && now == b.readBack) return;
    } else if (b.hasReadBack && now == b.readBack) {
        return;
    }
    if (!math::isFinite(now.position) || !math::isUsableRotation(now.rotation)) {
        // A transform written with a NaN would poison the body and, through contacts, its neighbours:
        // the body keeps its pose and puts the transform back.
        Log::error("rigid body on '{}': transform that is not finite ignored", b.body->object().name());
        const Pose kept = b.pivot();
        b.body->object().transform().setPositionAndRotation(kept.position, kept.rotation);
        // Read from the transform instead of copied from kept, so the next comparison matches even
        // if storing the pose rounded it.
        b.readBack = transformPose(b.body->object());
        b.hasReadBack = true;
        return;
    }
    // The game moved the object: a teleport, velocities kept.
    const btTransform t = toBt(compose(now, b.frame));
    b.rb->setWorldTransform(t);
    b.rb->setInterpolationWorldTransform(t);
    // A sleeping body would otherwise hang at its new place without falling.
    b.rb->activate(true);
    // Updates the broadphase box at once, so queries made before the next step find the body here.
    dynamics->updateSingleAabb(b.rb.get());
    b.readBack = now;
    b.hasReadBack = true;
}

// Turns pending forces, gravity and drag into velocities, once for each substep. Substep 0
// collects the game's input and applies impulses and velocity changes whole; forces and
// accelerations are stored in the record and spread over all substeps. It must therefore run first
// in each step.
void WorldState::integrate(float dt, int substep, int substeps) {
    const glm::vec3 gravity = world.gravity();
    const float h = dt / static_cast<float>(substeps);
    for (auto& record : bodies) {
        BodyRecord& b = *record;
        RigidBody& body = *b.body;
        const bool first = substep == 0;
        RigidBody::Pending p;
        if (first) {
            // Taken and cleared before the checks below, so input for a kinematic body or one
            // outside Bullet is dropped, not saved up for later.
            p = body.pending_;
            body.pending_ = {};
            b.stepDriven = false;
        }
        if (!b.rb || !b.inBullet) continue;
        if (first) b.velocityBeforeSolve = toGlm(b.rb->getLinearVelocity());
        if (body.isKinematic()) continue;
        if (first) {
            if (!b.rb->isActive()) {
                // Gravity alone does not wake a body. As stepDriven stays false, the later
                // substeps skip it too.
                if (!p.any) continue;  // asleep and left alone
                b.rb->activate(true);
            }
            const float invMass = 1.0f / body.mass_;
            // Forces are divided by mass, accelerations are not: 10 N on 2 kg gives 5 m/s², the
            // same as an acceleration of 5.
            b.stepAcceleration = p.force * invMass + p.acceleration;
            b.stepTorque = p.torque;
            b.stepAngularAcceleration = p.angularAcceleration;
            b.stepDriven = true;
        } else if (!b.stepDriven || !b.rb->isActive()) {
            // A body woken by a contact in the middle of a step gets its gravity and drag from the
            // next step on.
            continue;
        }
        const float invMass = 1.0f / body.mass_;
        glm::vec3 v = toGlm(b.rb->getLinearVelocity());
        glm::vec3 w = toGlm(b.rb->getAngularVelocity());
        if (body.useGravity_) v += gravity * h;
        v += b.stepAcceleration * h;
        if (first) v += p.impulse * invMass + p.velocityChange;

        // Inverse inertia in world axes: R diag(1 / I) R^T, R the principal frame's rotation.
        const glm::quat r = toGlm(b.rb->getWorldTransform().getRotation());
        glm::vec3 angularMomentum = b.stepTorque * h;
        if (first) angularMomentum += p.angularImpulse;
        glm::vec3 local = glm::inverse(r) * angularMomentum;
        const glm::vec3& inertia = body.inertia_;
        // An axis with zero inertia does not react to torque or angular impulse, which also avoids
        // the division by zero. Otherwise an angular momentum of 6 about an axis with inertia 2
        // adds 3 rad/s.
        local = glm::vec3(inertia.x > 0 ? local.x / inertia.x : 0.0f, inertia.y > 0 ? local.y / inertia.y : 0.0f,
                          inertia.z > 0 ? local.z / inertia.z : 0.0f);
        w += r * local + b.stepAngularAcceleration * h;
        if (first) w += p.angularVelocityChange;

        // The step's drag factor, shared out so the substeps together give exactly it.
        const float linearKeep = std::max(0.0f, 1.0f - body.drag_ * dt);
        // Clamped at zero, so strong drag over a long step stops the body instead of reversing it.
        const float angularKeep = std::max(0.0f, 1.0f - body.angularDrag_ * dt);
        const float share = 1.0f / static_cast<float>(substeps);
        // With a step factor of 0.64 and two substeps, each multiplies by 0.8, and 0.8 * 0.8 is
        // 0.64 again.
        v *= substeps == 1 ? linearKeep : std::pow(linearKeep, share);
        w *= substeps == 1 ? angularKeep : std::pow(angularKeep, share);
        const float speed = glm::length(w);
        // The cap comes after every other change to the spin, so the solver starts from a speed
        // within the limit.
        if (speed > body.maxAngularSpeed_) w *= body.maxAngularSpeed_ / speed;

        b.rb->setLinearVelocity(toBt(v));
        b.rb->setAngularVelocity(toBt(w));
        // Replaces the value taken above with the velocity that includes this substep's forces.
        // Sleeping and kinematic bodies keep the earlier one.
        if (first) b.velocityBeforeSolve = v;
    }
}

// Needs moveStart from readBodyTransform. With four substeps, substep 0 places the body a quarter
// of the way; the last one uses the target itself, so no rounding from the interpolation remains.
void WorldState::placeKinematicTargets(int substep, int substeps) {
    for (auto& record : bodies) {
        BodyRecord& b = *record;
        if (!b.rb || !b.inBullet || !b.body->isKinematic() || !b.hasMoveTarget) continue;
        // A swept move goes its way in even parts, so Bullet pushes bodies aside at its true speed.
        const btTransform target = toBt(compose(b.moveTarget, b.frame));
        btTransform t = target;
        if (substep + 1 < substeps) {
            const btScalar f = static_cast<btScalar>(substep + 1) / static_cast<btScalar>(substeps);
            t.setOrigin(b.moveStart.getOrigin().lerp(target.getOrigin(), f));
            t.setRotation(b.moveStart.getRotation().slerp(target.getRotation(), f));
        }
        b.rb->setWorldTransform(t);
        dynamics->updateSingleAabb(b.rb.get());
    }
}

// Copies simulated poses to the objects and records each as readBack, so the next
// readBodyTransform does not mistake them for moves by the game.
void WorldState::writeBack() {
    for (auto& record : bodies) {
        BodyRecord& b = *record;
        if (!b.rb || !b.inBullet) continue;
        Transform& t = b.body->object().transform();
        if (b.body->isKinematic()) {
            if (!b.hasMoveTarget) continue;
            // The requested pose is written, not the one Bullet holds, so the object lands exactly
            // where it was sent. Clearing the flag ends the move.
            t.setPositionAndRotation(b.moveTarget.position, b.moveTarget.rotation);
            b.hasMoveTarget = false;
        } else {
            if (!b.rb->isActive() && b.hasReadBack) continue;  // asleep: nothing moved
            const Pose pivot = b.pivot();
            t.setPositionAndRotation(pivot.position, pivot.rotation);
        }
        b.readBack = transformPose(b.body->object());
        b.hasReadBack = true;
    }
    // Comes after the bodies, because a collider's object may hang below one whose transform was
    // just written.
    for (auto& c : colliders) placeOwnObject(*c, false);
}

// Brings Bullet up to date with the scene. Without readTransforms it handles only structural
// changes and returns at once if there are none, which keeps it cheap for queries.
void WorldState::sync(bool readTransforms) {
    if (!readTransforms && !structureDirty) return;
    if (structureDirty) ++bodiesRevision;
    for (auto& c : colliders) syncCollider(*c, readTransforms);
    for (auto& b : bodies) {
        // Rebuilding comes first, so a new body exists and takes its object's transform in the
        // same pass.
        if (!b->rb || b->shapeDirty || b->massDirty || b->modeDirty) rebuildBody(*b);
        if (readTransforms) readBodyTransform(*b);
    }
    refreshFilterInfo();
    for (auto& c : colliders) placeOwnObject(*c, false);
    structureDirty = false;
}

}  // namespace engine::physics_detail
