// Keeping colliders in step with the scene: which body each belongs to, their own collision
// objects, and the poses of those objects.
#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

// The shape's pose in its body's pivot frame, built from local transforms only: a moving body
// then gives bit-identical results every step, so nothing is rebuilt while it drives.
Pose shapePoseInBody(const Collider& c, const SceneObject& bodyObject, glm::vec3& scale) {
    glm::vec3 p = c.center();
    glm::quat r = shapeAxes(c);
    scale = glm::vec3(1.0f);
    // The collider's own object is included and the body's is not, so a collider on the body's own
    // object skips the loop.
    for (const SceneObject* o = &c.object(); o && o != &bodyObject; o = o->parent()) {
        const Transform& t = o->transform();
        p = t.localPosition() + t.localRotation() * (t.localScale() * p);
        r = t.localRotation() * r;
        scale *= t.localScale();
    }
    // The pivot frame has position and rotation but no scale, so the body's scale comes last. With
    // centre (1,0,0), a child at (0,2,0) scaled by 2 and a body scaled by 3, p becomes (2,2,0),
    // then (6,6,0), and scale ends at 6.
    const glm::vec3 bodyScale = bodyObject.transform().lossyScale();
    p *= bodyScale;
    scale *= bodyScale;
    return {p, glm::normalize(r)};
}

Pose shapePoseInWorld(const Collider& c, glm::vec3& scale) {
    const Transform& t = c.object().transform();
    scale = t.lossyScale();
    return {t.transformPoint(c.center()), glm::normalize(t.rotation() * shapeAxes(c))};
}

// The first body component on the collider's object or the nearest above it. A body says it is of
// the bodies' kind, so the other components (most of them) are passed over without a cast.
BodyRecord* bodyFor(const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& component : o->components())
            if (!component->isDestroyed() && component->componentKind() == ComponentKind::Bodies)
                if (const auto* body = dynamic_cast<const RigidBody*>(component.get())) return BodyRecord::of(*body);
    return nullptr;
}

// Compares the collider's chain of objects with the one kept in the record, and keeps the current
// one. Local transforms are compared bit for bit: equal bits give equal poses.
struct AncestryChange {
    bool objects = false;  // an object above joined, left or changed places
    bool locals = false;   // ... or only a local transform changed
};
// Overwrites the kept links while walking from the collider's object to the root, so a change is
// reported once and the caller must act on it or remember it.
AncestryChange renewAncestry(ColliderRecord& rec) {
    AncestryChange change;
    size_t i = 0;
    for (const SceneObject* o = &rec.collider->object(); o; o = o->parent(), ++i) {
        const Transform& t = o->transform();
        if (i == rec.ancestry.size()) {
            rec.ancestry.push_back({o, t.localPosition(), t.localScale(), t.localRotation()});
            change.objects = true;
            continue;
        }
        ColliderRecord::Link& link = rec.ancestry[i];
        if (link.object != o) {
            link.object = o;
            change.objects = true;
        }
        // Bits rather than values: under == a NaN would count as a change at every call, while 0
        // against -0 merely costs one needless refresh.
        if (std::memcmp(&link.position, &t.localPosition(), sizeof link.position) != 0 ||
            std::memcmp(&link.scale, &t.localScale(), sizeof link.scale) != 0 ||
            std::memcmp(&link.rotation, &t.localRotation(), sizeof link.rotation) != 0) {
            link.position = t.localPosition();
            link.scale = t.localScale();
            link.rotation = t.localRotation();
            change.locals = true;
        }
    }
    if (i != rec.ancestry.size()) {
        rec.ancestry.resize(i);
        change.objects = true;
    }
    change.locals = change.locals || change.objects;
    return change;
}

void setObjectPose(btDiscreteDynamicsWorld& dynamics, btCollisionObject& object, const Pose& pose, bool inBullet) {
    const btTransform t = toBt(pose);
    object.setWorldTransform(t);
    object.setInterpolationWorldTransform(t);
    // The broadphase keeps its own box for the object, which must follow the move. An object not
    // yet added has no proxy to update.
    if (inBullet) dynamics.updateSingleAabb(&object);
}

}  // namespace

// Puts the record in one of three states: member of its body's compound, object of its own, or
// left out. A change of state or a dirty record tears down and rebuilds; otherwise a moved
// transform costs only as much work as it needs.
void WorldState::syncCollider(ColliderRecord& rec, bool readTransforms) {
    const Collider& c = *rec.collider;
    // Which body a collider rides on changes only with the objects above it, their body components,
    // or a body joining or leaving; its pose only with their transforms. A track holds hundreds of
    // colliders that never move, so most steps reuse both answers.
    const AncestryChange change = renewAncestry(rec);
    // Stays false until the pose is read, so a move noticed while readTransforms is false is still
    // picked up by a later call.
    if (change.locals) rec.poseCurrent = false;
    const uint64_t components = world.engine().componentsVersionOf(ComponentKind::Bodies);
    if (change.objects || rec.ancestryComponents != components || rec.ancestryBodies != bodiesRevision) {
        rec.foundBody = bodyFor(c);
        rec.ancestryComponents = components;
        rec.ancestryBodies = bodiesRevision;
    }
    BodyRecord* want = rec.foundBody;
    const bool mesh = c.shape() == Collider::Shape::Mesh;
    // A solid convex collider with a body joins that body's shape. Triggers and meshes get an
    // object that follows the body, except a solid mesh on a non-kinematic body, which is ignored.
    // Without a body both flags are false and the collider becomes a static object.
    const bool wantMember = want && !c.isTrigger() && !mesh;
    const bool ignored = want && mesh && !c.isTrigger() && !want->body->isKinematic();

    if (rec.dirty || want != rec.body || wantMember != rec.member || ignored != rec.ignored) {
        // The teardown reads the old body and member flag, so it must run before they are
        // overwritten below.
        detachFromBody(rec);
        destroyOwnObject(rec);
        if (ignored && !rec.ignored)
            Log::error("mesh collider on '{}' cannot be part of the dynamic body on '{}'; it is left out",
                       c.object().name(), want->body->object().name());
        rec.body = want;
        rec.member = wantMember;
        rec.ignored = ignored;
        rec.dirty = false;
        rec.poseCurrent = true;
        if (ignored) return;
        if (want) rec.relative = shapePoseInBody(c, want->body->object(), rec.scale);
        if (wantMember) {
            auto& members = want->members;
            // Members stay sorted by order, so their sequence does not depend on which joined
            // first.
            members.insert(std::upper_bound(members.begin(), members.end(), &rec,
                                            [](const ColliderRecord* a, const ColliderRecord* b) { return a->order < b->order; }),
                           &rec);
            want->shapeDirty = true;
        } else {
            buildOwnObject(rec);
        }
        return;
    }
    if (!readTransforms || rec.ignored || rec.poseCurrent) return;
    rec.poseCurrent = true;

    glm::vec3 scale;
    if (rec.body) {
        const Pose relative = shapePoseInBody(c, rec.body->body->object(), scale);
        // A driving body changes its own local transform, which is part of the kept chain, so its
        // colliders do get this far; the pose below the body comes out identical and the work ends
        // here.
        if (relative == rec.relative && scale == rec.scale) return;
        rec.relative = relative;
        // Must be compared before rec.scale is overwritten. A new scale needs a new shape; a new
        // relative pose alone is just stored for placeOwnObject to apply.
        const bool rescaled = scale != rec.scale;
        rec.scale = scale;
        if (rec.member) {
            rec.body->shapeDirty = true;
        } else if (rescaled) {
            destroyOwnObject(rec);
            buildOwnObject(rec);
        }
    } else if (rec.object) {
        const Pose pose = shapePoseInWorld(c, scale);
        if (scale != rec.scale) {
            destroyOwnObject(rec);
            buildOwnObject(rec);
        } else if (pose != rec.pose) {
            rec.pose = pose;
            setObjectPose(*dynamics, *rec.object, pose, rec.inBullet);
        }
    }
}

void WorldState::detachFromBody(ColliderRecord& rec) {
    if (rec.member && rec.body) {
        std::erase(rec.body->members, &rec);
        // The slot is blanked, not removed, because colliderAt looks children up by the compound's
        // child index. If B leaves A, B, C, the list becomes A, null, C and index 2 still finds C.
        std::replace(rec.body->children.begin(), rec.body->children.end(), &rec, static_cast<ColliderRecord*>(nullptr));
        rec.body->shapeDirty = true;
    }
    rec.member = false;
    rec.body = nullptr;
}

// Expects any earlier object to be gone already and, with a body, rec.relative and rec.scale to be
// set. Without a body, both the pose and rec.scale are read from the world transform here.
void WorldState::buildOwnObject(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    Pose pose;
    if (rec.body) {
        pose = compose(rec.body->pivot(), rec.relative);
    } else {
        pose = shapePoseInWorld(c, rec.scale);
    }
    if (c.shape() == Collider::Shape::Mesh) {
        rec.mesh = std::make_unique<MeshData>();
        rec.shape = buildMeshShape(static_cast<const MeshCollider&>(c), rec.scale, *rec.mesh);
        if (!rec.shape) {
            rec.mesh.reset();
            return;
        }
    } else {
        rec.shape = buildConvexShape(c, rec.scale);
    }
    rec.shape->setUserPointer(&c);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= rec.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    rec.object->setCollisionFlags(flags);
    // Bullet skips pairs whose objects are both inactive, so an object that follows a body is kept
    // awake to go on meeting sleeping ones.
    if (rec.body) rec.object->forceActivationState(DISABLE_DEACTIVATION);
    rec.object->setFriction(c.material().friction);
    rec.object->setRestitution(c.material().restitution);
    rec.info = ObjectInfo{};
    rec.info.collider = &rec;
    rec.info.body = rec.body;
    rec.info.trigger = c.isTrigger();
    const int layer = c.object().layer();
    rec.info.layerBits = Layers::bit(layer);
    rec.info.collidesWith = CollisionMatrix::collisionMask(layer);
    // Bullet keeps this bare address and colliderAt reads it back, so the record must stay in
    // place while the object lives.
    rec.object->setUserPointer(&rec.info);
    rec.pose = pose;
    setObjectPose(*dynamics, *rec.object, pose, false);
    dynamics->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rec.inBullet = true;
    ++objectsRevision;
}

void WorldState::destroyOwnObject(ColliderRecord& rec) {
    // Bullet's world holds a bare pointer, so the object leaves it before being freed. The object
    // in turn points to its shape, which is why the shape is released after it.
    if (rec.object && rec.inBullet) dynamics->removeCollisionObject(rec.object.get());
    rec.inBullet = false;
    ++objectsRevision;
    rec.object.reset();
    rec.shape.reset();
    rec.mesh.reset();
}

// Serves colliders that follow a body with an object of their own; members have no such object,
// and static ones are moved by syncCollider. An unchanged pose is skipped unless force is set.
void WorldState::placeOwnObject(ColliderRecord& rec, bool force) {
    if (!rec.object || !rec.body) return;
    const Pose pose = compose(rec.body->pivot(), rec.relative);
    if (!force && pose == rec.pose) return;
    rec.pose = pose;
    setObjectPose(*dynamics, *rec.object, pose, rec.inBullet);
}

void WorldState::refreshFilterInfo() {
    ++objectsRevision;
    for (auto& c : colliders) {
        if (!c->object) continue;
        const int layer = c->collider->object().layer();
        c->info.layerBits = Layers::bit(layer);
        c->info.collidesWith = CollisionMatrix::collisionMask(layer);
        c->info.trigger = c->collider->isTrigger();
        c->info.body = c->body;
    }
    for (auto& b : bodies) {
        // The body's entry is the union over its members: layers 0 and 3 give bits 1 | 8 = 9. It
        // can therefore admit a pair that one member's own layer would refuse. A body without
        // members gets 0 in both.
        uint32_t bits = 0, with = 0;
        for (const ColliderRecord* m : b->members) {
            const int layer = m->collider->object().layer();
            bits |= Layers::bit(layer);
            with |= CollisionMatrix::collisionMask(layer);
        }
        b->info.layerBits = bits;
        b->info.collidesWith = with;
        b->info.dynamic = !b->body->isKinematic();
        b->info.body = b.get();
    }
}

}  // namespace engine::physics_detail
