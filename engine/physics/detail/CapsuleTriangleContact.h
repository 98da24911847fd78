// Internal to engine/physics: contacts of a capsule against one mesh triangle, worked out directly
// from the capsule's core segment instead of by Bullet's general convex query.
//
// A car rests on two long capsules. The general query finds one closest point per run and needs
// four extra perturbed runs per triangle to find both ends of a capsule lying flat (one point at an
// arbitrary end lets the capsule pivot into the road under the driving model's down-force). Here
// each end of the core is a sphere against the triangle, which gives both ends' contacts at once,
// and the closest point of the whole core is added where it lies deeper than both ends (a crest or
// the edge of a kerb under the middle of the capsule).
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

#include "engine/physics/detail/SegmentTriangleDistance.h"

class btManifoldResult;
class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace engine::physics_detail {

// A capsule's core and a triangle in world space with their closest points: what the contact
// filter in front measures, and what the contacts are then made from.
struct CapsuleTriangleQuery {
    glm::vec3 p{0.0f}, q{0.0f};           // the core's ends
    glm::vec3 a{0.0f}, b{0.0f}, c{0.0f};  // the triangle's corners
    glm::vec3 onP{0.0f}, onQ{0.0f};       // the triangle's closest points to p and q
    SegmentTrianglePair middle;           // the closest pair of the whole core
    float radius = 0.0f;                  // the capsule's radius and the triangle's margin

    // Where the core and the triangle stand, without the closest points.
    static CapsuleTriangleQuery place(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& triangle);
    static CapsuleTriangleQuery measure(const btCollisionObjectWrapper& capsule, const btCollisionObjectWrapper& triangle);
    // The same for a triangle given by its corners in the frame `meshPose`, with the margin `margin`.
    static CapsuleTriangleQuery place(const btCollisionObjectWrapper& capsule, const btTransform& meshPose,
                                      const btVector3* corners, btScalar margin);
    static CapsuleTriangleQuery measure(const btCollisionObjectWrapper& capsule, const btTransform& meshPose,
                                        const btVector3* corners, btScalar margin);
    void measureClosest();  // the closest points, for the placed shapes
    bool sameShapes(const CapsuleTriangleQuery& other) const;  // bit for bit: the same ends and corners
};

class CapsuleTriangleContact : public btCollisionAlgorithm {
public:
    // `measured`: the filter's query for the pair it is made for, so it is not done twice. It is
    // the filter's own and used only while it still matches the shapes (Bullet's algorithm pool has
    // room for no more than a few pointers per algorithm).
    explicit CapsuleTriangleContact(const btCollisionAlgorithmConstructionInfo& info,
                                    const CapsuleTriangleQuery* measured = nullptr);

    // Registered for (capsule, triangle): `capsule` is always the first.
    void processCollision(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* triangle,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // continuous collision of compounds goes through their own sweep
    }
    void getAllContactManifolds(btManifoldArray&) override {}  // the mesh's manifold is not ours

    // The contacts of a measured pair into `result`, whose manifold keeps points up to `threshold`.
    static void addContacts(const CapsuleTriangleQuery& measured, float threshold, btManifoldResult* result);

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper*,
                                                       const btCollisionObjectWrapper*) override;
        static btCollisionAlgorithm* create(btCollisionAlgorithmConstructionInfo& info,
                                            const CapsuleTriangleQuery* measured);
    };

private:
    btPersistentManifold* manifold_;
    const CapsuleTriangleQuery* measured_;
};

}  // namespace engine::physics_detail
