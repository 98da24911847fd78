// Capsule sweeps against the world's solid colliders, for movers that slide along walls.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {
namespace physics_detail {
namespace {

// Keeps the nearest blocking hit of one sweep. needsCollision drops whole Bullet objects early;
// addSingleResult then judges the single collider that was hit, since the parts of a compound can
// differ in layer.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const WorldState& state, uint32_t mask, const BodyRecord* ignore, const btVector3& direction)
        : state_(state), mask_(mask), ignore_(ignore), direction_(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        if (!info || info->trigger || (info->layerBits & mask_) == 0) return false;
        return ignore_ == nullptr || info->body != ignore_;
    }

    // Returning the unchanged closest fraction rejects a hit without shortening the sweep.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ObjectInfo*>(r.m_hitCollisionObject->getUserPointer());
        // For a compound, Bullet passes the child's index in the triangle field; -1 stands for an
        // object with no parts.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = state_.colliderAt(r.m_hitCollisionObject, info && info->isCompound() ? part : -1);
        if (!c || c->isTrigger() || (Layers::bit(c->object().layer()) & mask_) == 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        // A surface the move leaves (or slides along) does not stop it.
        if (normal.dot(direction_) >= -1e-4f) return m_closestHitFraction;
        // Lowering the fraction makes Bullet pass over anything farther along the sweep.
        m_closestHitFraction = r.m_hitFraction;
        hitCollider = c;
        hitNormal = normal;
        // Despite the field's name, Bullet gives this point in world space for convex sweeps.
        hitPoint = r.m_hitPointLocal;
        return r.m_hitFraction;
    }

    Collider* hitCollider = nullptr;
    btVector3 hitNormal{0, 1, 0};
    btVector3 hitPoint{0, 0, 0};

private:
    const WorldState& state_;
    uint32_t mask_;
    const BodyRecord* ignore_;
    btVector3 direction_;
};

}  // namespace
}  // namespace physics_detail

// Here bottom and top are the centres of the two end spheres, not the tips, so the capsule reaches
// one radius beyond each. The direction may have any length above the tiny limit, as it is
// normalised.
RaycastHit PhysicsWorld::capsuleCast(const glm::vec3& bottom, const glm::vec3& top, float radius,
                                     const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                                     const RigidBody* ignore) {
    using namespace physics_detail;
    // The negated comparisons also turn away a NaN radius or distance.
    if (!math::isFinite(bottom) || !math::isFinite(top) || !math::isFinite(direction) || !std::isfinite(maxDistance) ||
        !(radius > 0.0f) || !(maxDistance > 0.0f) || layerMask == 0)
        return {};
    const float len = glm::length(direction);
    if (!(len > 1e-12f)) return {};
    const glm::vec3 dir = direction / len;
    // Picks up added or changed colliders, but not transforms the game has moved since the last
    // full sync.
    state_->sync(false);

    const glm::vec3 axis = top - bottom;
    const float segment = glm::length(axis);
    btCapsuleShape shape(radius, segment);  // along its own y axis
    // When both ends coincide the axis has no direction; the shape is then a sphere and needs no
    // turn.
    const glm::quat turn = segment > 1e-6f ? math::fromToRotation(glm::vec3(0, 1, 0), axis / segment) : math::kIdentity;
    const glm::vec3 centre = (bottom + top) * 0.5f;
    const btTransform from(toBt(turn), toBt(centre));
    const btTransform to(toBt(turn), toBt(centre + dir * maxDistance));
    const BodyRecord* own = ignore ? BodyRecord::of(*ignore) : nullptr;
    SweepCallback callback(*state_, layerMask, own, toBt(dir));
    state_->dynamics->convexSweepTest(&shape, from, to, callback, 0.0f);
    if (!callback.hitCollider) return {};
    RaycastHit hit;
    hit.hit = true;
    // This is how far the capsule travels before touching, not the distance to the hit point: a
    // fraction of 0.25 over 8 m gives 2 m.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.normal = toGlm(callback.hitNormal);
    hit.point = toGlm(callback.hitPoint);
    hit.collider = callback.hitCollider;
    return hit;
}

}  // namespace engine
