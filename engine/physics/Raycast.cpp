// Ray casts against the world's colliders, by layer mask.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/MeshShape.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
RigidBody* RaycastHit::rigidBody() const { return collider ? collider->attachedRigidBody() : nullptr; }
const std::string& RaycastHit::tag() const {
    static const std::string none;
    return collider ? collider->object().tag() : none;
}

namespace physics_detail {
namespace {

constexpr float kLongestRay = 1.0e5f;  // metres: "infinite" rays stop here to keep precision

// What a cast looks for: the closest hit, every hit, or whether there is any.
enum class Search { Closest, All, Any };

class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const WorldState& state, uint32_t mask, bool triggers, Search search, float length)
        : state_(state), mask_(mask), triggers_(triggers), all_(search == Search::All), any_(search == Search::Any),
          length_(length) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        if (!info || (info->layerBits & mask_) == 0) return false;
        return triggers_ || !info->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ObjectInfo*>(r.m_collisionObject->getUserPointer());
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = state_.colliderAt(r.m_collisionObject, info && info->isCompound() ? part : -1);
        if (!c) return m_closestHitFraction;
        if ((Layers::bit(c->object().layer()) & mask_) == 0) return m_closestHitFraction;
        if (c->isTrigger() && !triggers_) return m_closestHitFraction;
        // A ray that starts inside a solid convex shape does not see it.
        if (r.m_hitFraction <= 0.0f && c->shape() != Collider::Shape::Mesh) return m_closestHitFraction;

        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        RaycastHit hit;
        hit.hit = true;
        hit.distance = r.m_hitFraction * length_;
        hit.normal = toGlm(normal);
        hit.collider = c;
        hit.triangleIndex = c->shape() == Collider::Shape::Mesh ? part : -1;
        record(hit);
        if (all_) return m_closestHitFraction;  // keep looking at everything along the ray
        if (any_) {
            // Found one: a fraction of zero ends the search, here and in Bullet's walk.
            m_closestHitFraction = 0.0f;
            m_collisionObject = r.m_collisionObject;
            return 0.0f;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }

    std::vector<RaycastHit> hits;

private:
    void record(const RaycastHit& hit) {
        for (auto& h : hits)
            if (h.collider == hit.collider) {
                if (hit.distance < h.distance) h = hit;
                return;
            }
        if (!all_ && !hits.empty()) {
            if (hit.distance < hits.front().distance) hits.front() = hit;
            return;
        }
        hits.push_back(hit);
    }

    const WorldState& state_;
    uint32_t mask_;
    bool triggers_;
    bool all_;
    bool any_;
    float length_;
};

// Masks matching at most this many collision objects are cast against them one by one.
constexpr size_t kFewCandidates = 16;
// Distinct masks remembered at once; a caller cycling through more starts the list afresh.
constexpr size_t kRememberedMasks = 32;
// Slack around a static object's box before a ray counts as missing it (metres): the triangle
// test accepts hits a hair outside a large triangle's edges.
constexpr float kBoxSlack_m = 0.1f;

// The objects a ray on `mask` can hit, or null when they are too many to test one by one.
WorldState::RayCandidates* fewCandidates(WorldState& state, uint32_t mask) {
    if (state.rayCandidatesRevision != state.objectsRevision || state.rayCandidates.size() >= kRememberedMasks) {
        state.rayCandidates.clear();
        state.rayCandidatesRevision = state.objectsRevision;
    }
    for (auto& c : state.rayCandidates)
        if (c.mask == mask) return c.few ? &c : nullptr;
    WorldState::RayCandidates found;
    found.mask = mask;
    const btCollisionObjectArray& all = state.dynamics->getCollisionObjectArray();
    for (int i = 0; i < all.size() && found.objects.size() <= kFewCandidates; ++i) {
        const auto* info = static_cast<const ObjectInfo*>(all[i]->getUserPointer());
        if (info && (info->layerBits & mask) != 0) found.objects.push_back(all[i]);
    }
    found.few = found.objects.size() <= kFewCandidates;
    if (!found.few) found.objects.clear();
    state.rayCandidates.push_back(std::move(found));
    auto& kept = state.rayCandidates.back();
    return kept.few ? &kept : nullptr;
}

// False only when the segment from-to clearly misses the box.
bool segmentMayHitBox(const btVector3& from, const btVector3& to, const btVector3& boxMin, const btVector3& boxMax) {
    float enter = 0.0f, leave = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float lo = boxMin[k] - kBoxSlack_m, hi = boxMax[k] + kBoxSlack_m;
        const float d = to[k] - from[k];
        if (std::abs(d) < 1e-12f) {
            if (from[k] < lo || from[k] > hi) return false;
            continue;
        }
        float a = (lo - from[k]) / d, b = (hi - from[k]) / d;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return true;
}

// A ray against one object, as btCollisionWorld::rayTestSingle tests it; a track mesh (every mesh
// shape in the world is a MeshShape: buildMeshShape makes them all) is walked through its grid
// instead of its tree, reaching the same triangles in the same order.
struct MeshRayCallback : btTriangleRaycastCallback {
    MeshRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                    const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {}

    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = part;
        shapeInfo.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult hit(&object_, &shapeInfo, object_.getWorldTransform().getBasis() * normal, fraction);
        return result_.addSingleResult(hit, true);
    }

private:
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
};

void rayTestSingle(const btTransform& fromPose, const btTransform& toPose, btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& callback) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (shape && shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        static_cast<const MeshShape*>(shape)->hasGrid()) {
        const btTransform toMesh = object.getWorldTransform().inverse();
        const btVector3 from = toMesh * fromPose.getOrigin(), to = toMesh * toPose.getOrigin();
        MeshRayCallback triangles(from, to, callback, object);
        triangles.m_hitFraction = callback.m_closestHitFraction;
        if (static_cast<const MeshShape*>(shape)->raycast(&triangles, from, to)) return;
    }
    btCollisionWorld::rayTestSingle(fromPose, toPose, &object, shape, object.getWorldTransform(), callback);
}

// What Bullet's broadphase ray walk does for each object the ray's box meets, for the few objects
// on the mask's layers: the same callback, the same per-object test, so the same hits (at equal
// distance the first object tested wins, as there). A static object's box is checked first;
// a moving one's box may lag its shape between steps, so it is always tested.
// Whether anything is hit does not depend on the order: that search starts with the object
// that answered it last on this mask (the road under a wheel, step after step).
void castAgainst(WorldState::RayCandidates& candidates, Search search, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback) {
    const btTransform fromPose(btMatrix3x3::getIdentity(), from), toPose(btMatrix3x3::getIdentity(), to);
    const std::vector<btCollisionObject*>& objects = candidates.objects;
    const size_t first = search == Search::Any && candidates.lastHit < objects.size() ? candidates.lastHit : 0;
    for (size_t n = 0; n < objects.size(); ++n) {
        if (callback.m_closestHitFraction == 0.0f) break;
        // first, then the others in order
        const size_t i = n == 0 ? first : (n <= first ? n - 1 : n);
        btCollisionObject* object = objects[i];
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (!proxy || !callback.needsCollision(proxy)) continue;
        const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
        const bool fixed = info && !info->isCompound() && info->body == nullptr;
        if (fixed && !segmentMayHitBox(from, to, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
        rayTestSingle(fromPose, toPose, *object, callback);
    }
    if (search == Search::Any && callback.m_collisionObject)
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == callback.m_collisionObject) candidates.lastHit = i;
}

std::vector<RaycastHit> cast(WorldState& state, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             uint32_t mask, bool triggers, Search search) {
    if (!math::isFinite(origin) || !math::isFinite(direction) || std::isnan(maxDistance)) {
        // Degenerate rays (zero direction, no distance, empty mask) miss quietly; a NaN is a fault upstream.
        Log::error("ray cast from a point or along a direction that is not finite ignored");
        return {};
    }
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0.0f) || mask == 0) return {};
    const float length = std::min(maxDistance, kLongestRay);
    const glm::vec3 dir = direction / len;
    state.sync(false);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * length);
    RayCallback callback(state, mask, triggers, search, length);
    if (auto* few = fewCandidates(state, mask))
        castAgainst(*few, search, from, to, callback);
    else
        state.dynamics->rayTest(from, to, callback);
    for (auto& h : callback.hits) h.point = origin + dir * h.distance;
    std::sort(callback.hits.begin(), callback.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->serial() < b.collider->serial();
    });
    return std::move(callback.hits);
}

}  // namespace
}  // namespace physics_detail

RaycastHit PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                 uint32_t layerMask, TriggerQuery triggers) {
    const bool hitTriggers = triggers == TriggerQuery::UseGlobal ? queriesHitTriggers_ : triggers == TriggerQuery::Collide;
    auto hits = physics_detail::cast(*state_, origin, direction, maxDistance, layerMask, hitTriggers,
                                     physics_detail::Search::Closest);
    return hits.empty() ? RaycastHit{} : hits.front();
}

bool PhysicsWorld::raycastHitsAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                  uint32_t layerMask, TriggerQuery triggers) {
    const bool hitTriggers = triggers == TriggerQuery::UseGlobal ? queriesHitTriggers_ : triggers == TriggerQuery::Collide;
    return !physics_detail::cast(*state_, origin, direction, maxDistance, layerMask, hitTriggers,
                                 physics_detail::Search::Any)
                .empty();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, TriggerQuery triggers) {
    const bool hitTriggers = triggers == TriggerQuery::UseGlobal ? queriesHitTriggers_ : triggers == TriggerQuery::Collide;
    return physics_detail::cast(*state_, origin, direction, maxDistance, layerMask, hitTriggers, physics_detail::Search::All);
}

}  // namespace engine
