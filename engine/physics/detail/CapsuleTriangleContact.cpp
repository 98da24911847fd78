// Capsule-against-triangle contacts from the core segment's ends and its closest point.
#include "engine/physics/detail/CapsuleTriangleContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SegmentTriangleDistance.h"

namespace engine::physics_detail {
namespace {

constexpr float kTiny_m = 1e-6f;
// Cosine above which a closest point lies straight under the face rather than off an edge.
constexpr float kStraightUnder = 0.999f;
// The core's closest point joins the two ends only where it lies this much deeper than both.
constexpr float kMiddleDeeper_m = 5e-3f;
// ... and this far (as a share of the core) from either end, so it is not an end again.
constexpr float kMiddleFromEnds = 0.05f;

}  // namespace

CapsuleTriangleQuery CapsuleTriangleQuery::place(const btCollisionObjectWrapper& capsuleWrap,
                                                 const btCollisionObjectWrapper& triangleWrap) {
    const auto* tri = static_cast<const btTriangleShape*>(triangleWrap.getCollisionShape());
    return place(capsuleWrap, triangleWrap.getWorldTransform(), tri->m_vertices1, tri->getMargin());
}

CapsuleTriangleQuery CapsuleTriangleQuery::place(const btCollisionObjectWrapper& capsuleWrap, const btTransform& tt,
                                                 const btVector3* corners, btScalar margin) {
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap.getCollisionShape());
    const btTransform& ct = capsuleWrap.getWorldTransform();
    CapsuleTriangleQuery m;
    m.a = toGlm(tt * corners[0]);
    m.b = toGlm(tt * corners[1]);
    m.c = toGlm(tt * corners[2]);
    const glm::vec3 centre = toGlm(ct.getOrigin());
    const glm::vec3 half = toGlm(ct.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight());
    m.p = centre - half;
    m.q = centre + half;
    m.radius = static_cast<float>(capsule->getRadius() + margin);
    return m;
}

void CapsuleTriangleQuery::measureClosest() {
    onP = closestPointOnTriangle(p, a, b, c);
    onQ = closestPointOnTriangle(q, a, b, c);
    middle = closestSegmentTrianglePair(p, q, a, b, c, onP, onQ);
}

CapsuleTriangleQuery CapsuleTriangleQuery::measure(const btCollisionObjectWrapper& capsuleWrap,
                                                   const btCollisionObjectWrapper& triangleWrap) {
    CapsuleTriangleQuery m = place(capsuleWrap, triangleWrap);
    m.measureClosest();
    return m;
}

CapsuleTriangleQuery CapsuleTriangleQuery::measure(const btCollisionObjectWrapper& capsuleWrap, const btTransform& tt,
                                                   const btVector3* corners, btScalar margin) {
    CapsuleTriangleQuery m = place(capsuleWrap, tt, corners, margin);
    m.measureClosest();
    return m;
}

bool CapsuleTriangleQuery::sameShapes(const CapsuleTriangleQuery& o) const {
    auto same = [](const glm::vec3& x, const glm::vec3& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return same(p, o.p) && same(q, o.q) && same(a, o.a) && same(b, o.b) && same(c, o.c) &&
           std::memcmp(&radius, &o.radius, sizeof radius) == 0;
}

CapsuleTriangleContact::CapsuleTriangleContact(const btCollisionAlgorithmConstructionInfo& info,
                                               const CapsuleTriangleQuery* measured)
    : btCollisionAlgorithm(info), manifold_(info.m_manifold), measured_(measured) {}

void CapsuleTriangleContact::processCollision(const btCollisionObjectWrapper* capsuleWrap,
                                              const btCollisionObjectWrapper* triangleWrap, const btDispatcherInfo&,
                                              btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    // The filter measured this pair a moment ago; its closest points hold while the shapes stand where they were.
    CapsuleTriangleQuery m;
    if (measured_ && measured_->sameShapes(CapsuleTriangleQuery::place(*capsuleWrap, *triangleWrap))) {
        m = *measured_;
    } else {
        m = CapsuleTriangleQuery::measure(*capsuleWrap, *triangleWrap);
    }
    measured_ = nullptr;
    addContacts(m, static_cast<float>(manifold_->getContactBreakingThreshold()), result);
}

void CapsuleTriangleContact::addContacts(const CapsuleTriangleQuery& m, float threshold, btManifoldResult* result) {
    const glm::vec3 &a = m.a, &b = m.b, &c = m.c, &p = m.p, &q = m.q;
    const float radius = m.radius;

    glm::vec3 face = glm::cross(b - a, c - a);
    const float faceLength = glm::length(face);
    face = faceLength > kTiny_m ? face / faceLength : glm::vec3(0, 1, 0);
    const float dp = glm::dot(face, p - a), dq = glm::dot(face, q - a);
    // The side of the triangle the capsule is on: that of the end farther from the plane, so a core
    // pushed through the triangle is pushed back the short way.
    const float side = std::abs(dp) >= std::abs(dq) ? (dp >= 0 ? 1.0f : -1.0f) : (dq >= 0 ? 1.0f : -1.0f);

    // Normal on the triangle, pointing at the capsule; the point is on the triangle.
    auto add = [&](const glm::vec3& from, const glm::vec3& onTriangle) -> float {
        const glm::vec3 d = from - onTriangle;
        const float distance = glm::length(d);
        glm::vec3 normal = distance > kTiny_m ? d / distance : face * side;
        float gap = distance - radius;
        if (glm::dot(normal, face * side) < -kStraightUnder) {
            // The core end lies under the face, beyond the plane from the rest of the capsule (a thin
            // triangle has two sides): out the way it came, not on through.
            normal = face * side;
            gap = -distance - radius;
        }
        if (gap < threshold) result->addContactPoint(toBt(normal), toBt(onTriangle), gap);
        return gap;
    };
    const float gapP = add(p, m.onP);
    const float gapQ = add(q, m.onQ);
    const SegmentTrianglePair& middle = m.middle;
    if (middle.along > kMiddleFromEnds && middle.along < 1.0f - kMiddleFromEnds &&
        middle.distance - radius < std::min(gapP, gapQ) - kMiddleDeeper_m) {
        const glm::vec3 onCore = p + (q - p) * middle.along;
        if (middle.distance > kTiny_m) {
            add(onCore, middle.onTriangle);
        } else {
            // The core crosses the triangle: push it out along the face by the depth of its deeper end.
            const float depth = std::max(0.0f, -std::min(dp * side, dq * side));
            if (-depth - radius < threshold)
                result->addContactPoint(toBt(face * side), toBt(middle.onTriangle), -depth - radius);
        }
    }
}

btCollisionAlgorithm* CapsuleTriangleContact::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper*, const btCollisionObjectWrapper*) {
    return create(info, nullptr);
}

btCollisionAlgorithm* CapsuleTriangleContact::CreateFunc::create(btCollisionAlgorithmConstructionInfo& info,
                                                                 const CapsuleTriangleQuery* measured) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleTriangleContact));
    return new (memory) CapsuleTriangleContact(info, measured);
}

}  // namespace engine::physics_detail
