// The capsule-against-mesh pass: the mesh's triangles in the capsule's box, measured one by one.
#include "engine/physics/detail/CapsuleMeshContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

#include <new>

#include "engine/physics/detail/CapsuleTriangleContact.h"

namespace engine::physics_detail {
namespace {

// Rounding slack: a pair this close to the threshold is measured for contacts all the same.
constexpr float kSlack_m = 1e-3f;

// Handed to the mesh's triangle query for one processCollision call. Its members have no defaults,
// so each must be set before the query starts, and its pointers are borrowed for that call only.
struct TriangleVisitor : btTriangleCallback {
    const btCollisionObjectWrapper* capsule;
    const btCollisionObjectWrapper* mesh;
    btManifoldResult* result;
    btVector3 aabbMin, aabbMax;  // the capsule's box in the mesh's frame
    btScalar margin;             // the mesh's
    float threshold;

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        // The corners and the box are both in the mesh's frame, so this test needs no transform
        // and spares far triangles the costlier measurement.
        if (!TestTriangleAgainstAabb2(triangle, aabbMin, aabbMax)) return;
        const CapsuleTriangleQuery m =
            CapsuleTriangleQuery::measure(*capsule, mesh->getWorldTransform(), triangle, margin);
        // The core's distance less m.radius (capsule radius plus margin) is the gap between the
        // surfaces. With m.radius 0.54 and threshold 0.02, a core 0.56 away passes and one 0.57
        // away is dropped. The slack lets no extra contact in, as addContacts compares each gap
        // with the bare threshold.
        if (m.middle.distance - m.radius > threshold + kSlack_m) return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(margin);
        // The triangle stands in for the mesh while its contacts are added (the internal-edge pass
        // and the contact's part and triangle numbers read it).
        btCollisionObjectWrapper wrap(mesh, &shape, mesh->getCollisionObject(), mesh->getWorldTransform(), partId,
                                      triangleIndex);
        // The mesh can be either body of the result, so the wrapper and the triangle's numbers
        // must go to the side it holds.
        const bool meshFirst = result->getBody0Internal() == mesh->getCollisionObject();
        const btCollisionObjectWrapper* kept = meshFirst ? result->getBody0Wrap() : result->getBody1Wrap();
        if (meshFirst) {
            result->setBody0Wrap(&wrap);
            result->setShapeIdentifiersA(partId, triangleIndex);
        } else {
            result->setBody1Wrap(&wrap);
            result->setShapeIdentifiersB(partId, triangleIndex);
        }
        CapsuleTriangleContact::addContacts(m, threshold, result);
        // `wrap` and `shape` die when this call returns, so the result must get its former wrapper
        // back or it would keep a dangling pointer.
        if (meshFirst) {
            result->setBody0Wrap(kept);
        } else {
            result->setBody1Wrap(kept);
        }
    }
};

}  // namespace

// The manifold is taken once and kept for the algorithm's lifetime, so contacts persist between
// calls.
CapsuleMeshContact::CapsuleMeshContact(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* mesh)
    : btCollisionAlgorithm(info),
      manifold_(m_dispatcher->getNewManifold(capsule->getCollisionObject(), mesh->getCollisionObject())) {
    m_dispatcher->clearManifold(manifold_);
}

CapsuleMeshContact::~CapsuleMeshContact() {
    m_dispatcher->clearManifold(manifold_);
    m_dispatcher->releaseManifold(manifold_);
}

void CapsuleMeshContact::getAllContactManifolds(btManifoldArray& manifolds) { manifolds.push_back(manifold_); }

// The box query feeds the visitor, which adds contacts to the one manifold shared by all the
// triangles.
void CapsuleMeshContact::processCollision(const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* mesh,
                                          const btDispatcherInfo&, btManifoldResult* result) {
    const auto* concave = static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    TriangleVisitor visitor;
    visitor.capsule = capsule;
    visitor.mesh = mesh;
    visitor.result = result;
    visitor.margin = concave->getMargin();
    // This has to precede the query, since addContacts writes into whichever manifold the result
    // holds.
    result->setPersistentManifold(manifold_);
    visitor.threshold = static_cast<float>(manifold_->getContactBreakingThreshold());
    // With unrotated poses, a capsule at x = 12 and a mesh at x = 10 give x = 2 here.
    const btTransform capsuleInMesh = mesh->getWorldTransform().inverse() * capsule->getWorldTransform();
    capsule->getCollisionShape()->getAabb(capsuleInMesh, visitor.aabbMin, visitor.aabbMax);
    const btScalar extra = visitor.margin + result->m_closestPointDistanceThreshold;
    visitor.aabbMin -= btVector3(extra, extra, extra);
    visitor.aabbMax += btVector3(extra, extra, extra);
    manifold_->setBodies(capsule->getCollisionObject(), mesh->getCollisionObject());
    concave->processAllTriangles(&visitor, visitor.aabbMin, visitor.aabbMax);
    // Runs even if no triangle was found, so old points that have moved apart are dropped.
    result->refreshContactPoints();
}

btCollisionAlgorithm* CapsuleMeshContact::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                              const btCollisionObjectWrapper* capsule,
                                                                              const btCollisionObjectWrapper* mesh) {
    // The memory belongs to the dispatcher: end the object with a destructor call and
    // freeCollisionAlgorithm, not delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleMeshContact));
    return new (memory) CapsuleMeshContact(info, capsule, mesh);
}

}  // namespace engine::physics_detail
