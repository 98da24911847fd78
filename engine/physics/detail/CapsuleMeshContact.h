// Internal to engine/physics: a capsule against a triangle mesh (a car's capsule on the track).
//
// Bullet's convex-against-mesh pass hands every triangle near the capsule to a new collision
// algorithm of its own, made and freed per triangle, after two support-point tests; for the cars on
// the track meshes (a capsule finds half a triangle per mesh and substep on average) that overhead
// cost more than the contacts themselves. This pass goes through the same triangles in the same
// order with the same box tests, measures each directly (CapsuleTriangleQuery) and builds the
// triangle's shape only for those within contact distance, whose contacts it adds as
// CapsuleTriangleContact does, so the contacts and the manifold are the ones Bullet's pass makes.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace engine::physics_detail {

class CapsuleMeshContact : public btCollisionAlgorithm {
public:
    CapsuleMeshContact(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* capsule,
                       const btCollisionObjectWrapper* mesh);
    ~CapsuleMeshContact() override;

    // Registered for (capsule, triangle mesh): the capsule is always the first.
    void processCollision(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* mesh,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // continuous collision of compounds goes through their own sweep
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* capsule,
                                                       const btCollisionObjectWrapper* mesh) override;
    };

private:
    btPersistentManifold* manifold_;
};

}  // namespace engine::physics_detail
