// Internal to engine/physics: a body's compound (a car) against a triangle mesh (the track).
//
// Bullet's compound pass places every child (its world pose and box) twice a substep per mesh the
// body's box meets, once to process it and once more to see whether its algorithm can go; a car
// meets about five track meshes, so that placing cost as much as a tenth of a race. This pass is
// Bullet's own, step for step (the manifolds refreshed first, the children in the compound tree's
// order with the same box tests, the algorithms of children no longer near the mesh removed), with
// each child placed once per collision pass, for all the meshes its body meets.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace engine::physics_detail {

class CompoundMeshContact : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Called before each collision pass on this thread: children placed in the last pass are
    // placed afresh.
    static void newPass();

    // Registered for (compound, triangle mesh) and, swapped, for (triangle mesh, compound).
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
};

}  // namespace engine::physics_detail
