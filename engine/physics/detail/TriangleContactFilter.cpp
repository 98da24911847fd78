// The plane test in front of the convex-versus-triangle contact query.
#include "engine/physics/detail/TriangleContactFilter.h"

#include "engine/physics/detail/BulletMath.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

// Rounding slack: a pair this close to the threshold is left to the full query.
constexpr float kSlack_m = 1e-3f;

}  // namespace

float TriangleContactFilter::gap(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& triangle) {
    const auto* tri = static_cast<const btTriangleShape*>(triangle.getCollisionShape());
    const btTransform& tt = triangle.getWorldTransform();
    const btVector3 a = tt * tri->m_vertices1[0];
    const btVector3 b = tt * tri->m_vertices1[1];
    const btVector3 c = tt * tri->m_vertices1[2];
    btVector3 n = (b - a).cross(c - a);
    const btScalar length = n.length();
    // A sliver has no trustworthy plane: no filtering.
    if (!(length > 1e-9f)) return -std::numeric_limits<float>::infinity();
    n /= length;

    const btTransform& ct = convex.getWorldTransform();
    const btMatrix3x3& axes = ct.getBasis();
    // Reach of the shape along the normal, margins (the triangle's and the shape's) included.
    btScalar reach = tri->getMargin();
    const btCollisionShape* shape = convex.getCollisionShape();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            for (int i = 0; i < 3; ++i) reach += std::abs(n.dot(axes.getColumn(i))) * half[i];
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            // The capsule's core is a segment: its true distance to the triangle, not just the plane's,
            // since the road triangles beside the one under a wheel lie in nearly the same plane.
            const CapsuleTriangleQuery m = CapsuleTriangleQuery::measure(convex, triangle);
            return m.middle.distance - m.radius;
        }
        default: return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(std::abs(n.dot(ct.getOrigin() - a)) - reach);
}

btCollisionAlgorithm* TriangleContactFilter::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                      const btCollisionObjectWrapper* convex,
                                                                      const btCollisionObjectWrapper* triangle) {
    // Contacts are kept up to the manifold's breaking distance; anything farther is never added.
    const float threshold = info.m_manifold ? info.m_manifold->getContactBreakingThreshold() : 0.0f;
    if (capsuleContacts_) {
        if (!info.m_manifold) return CapsuleTriangleContact::CreateFunc::create(info, nullptr);
        measured_ = CapsuleTriangleQuery::measure(*convex, *triangle);
        if (measured_.middle.distance - measured_.radius > threshold + kSlack_m)
            return empty_.CreateCollisionAlgorithm(info, convex, triangle);
        return CapsuleTriangleContact::CreateFunc::create(info, &measured_);
    }
    if (info.m_manifold && gap(*convex, *triangle) > threshold + kSlack_m)
        return empty_.CreateCollisionAlgorithm(info, convex, triangle);
    return full_->CreateCollisionAlgorithm(info, convex, triangle);
}

}  // namespace engine::physics_detail
