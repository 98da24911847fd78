// Internal to engine/physics: whether a capsule and a box touch, when one of them is a trigger.
//
// A trigger only asks "touching or not" (and gets no contact response), yet Bullet's general
// convex query (GJK, EPA and, with the multi-point set-up, four perturbed re-runs) cost a tenth of
// a race for the cars' capsules in the track's checkpoint and item boxes. The capsule's core
// against the box is an exact closed form (SegmentBoxDistance.h): one contact point, the closest
// pair, at the true distance, margins included.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace engine::physics_detail {

class CapsuleBoxTrigger : public btCollisionAlgorithm {
public:
    explicit CapsuleBoxTrigger(const btCollisionAlgorithmConstructionInfo& info);
    ~CapsuleBoxTrigger() override;

    // Either order: the shapes say which is the capsule.
    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // a trigger stops nothing
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registered for (capsule, box) and (box, capsule): pairs without a trigger go to `full`.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btCollisionAlgorithmCreateFunc* full) : full_(full) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;

    private:
        btCollisionAlgorithmCreateFunc* full_;
    };

private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
};

}  // namespace engine::physics_detail
