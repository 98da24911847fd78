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

class btManifoldResult;
class btPersistentManifold;

namespace engine::physics_detail {

class CapsuleTriangleContact : public btCollisionAlgorithm {
public:
    explicit CapsuleTriangleContact(const btCollisionAlgorithmConstructionInfo& info);

    // Registered for (capsule, triangle): `capsule` is always the first.
    void processCollision(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* triangle,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // continuous collision of compounds goes through their own sweep
    }
    void getAllContactManifolds(btManifoldArray&) override {}  // the mesh's manifold is not ours

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper*,
                                                       const btCollisionObjectWrapper*) override;
    };

private:
    btPersistentManifold* manifold_;
};

}  // namespace engine::physics_detail
