// The compound-against-mesh pass with each child placed once.
#include "engine/physics/detail/CompoundMeshContact.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <LinearMath/btAabbUtil2.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/physics/detail/MeshShape.h"

namespace engine::physics_detail {
namespace {

// Bullet's algorithm pool holds algorithms of its own classes' sizes: this one adds no members.
static_assert(sizeof(CompoundMeshContact) == sizeof(btCompoundCollisionAlgorithm));

// A child's world pose and box.
struct Placed {
    btTransform pose = btTransform::getIdentity();
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    const btCollisionShape* shape = nullptr;  // what they were worked out from
    btTransform local = btTransform::getIdentity();
    bool done = false;
};

// The children placed for a compound in this collision pass: a car meets several track meshes,
// each pair asks for the same poses. Kept only within one pass (no shape is made or freed there).
struct KeptCompound {
    const btCompoundShape* shape = nullptr;
    uint64_t pass = 0;
    int revision = 0;
    btTransform pose = btTransform::getIdentity();
    std::vector<Placed> children;
};

bool sameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0 &&
           std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btVector3)) == 0;
}

// Scratch of the pass (one at a time per thread: a compound's children are never compounds here).
struct Scratch {
    static constexpr size_t kKept = 8;  // compounds kept per pass (a race has six cars)
    KeptCompound kept[kKept];
    size_t nextKept = 0;
    uint64_t pass = 1;
    btManifoldArray manifolds;
    btNodeStack stack;

    KeptCompound& keptFor(const btCompoundShape* shape, const btTransform& pose) {
        for (KeptCompound& k : kept)
            if (k.shape == shape && k.pass == pass && k.revision == shape->getUpdateRevision() && sameBits(k.pose, pose))
                return k;
        KeptCompound* slot = nullptr;
        for (KeptCompound& k : kept)
            if (k.shape == shape || k.pass != pass) slot = &k;
        if (!slot) slot = &kept[nextKept++ % kKept];
        slot->shape = shape;
        slot->pass = pass;
        slot->revision = shape->getUpdateRevision();
        slot->pose = pose;
        for (Placed& p : slot->children) p.done = false;
        return *slot;
    }
};
thread_local Scratch tScratch;

}  // namespace

void CompoundMeshContact::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo& dispatchInfo, btManifoldResult* result) {
    if (result->m_closestPointDistanceThreshold > 0) {
        btCompoundCollisionAlgorithm::processCollision(body0, body1, dispatchInfo, result);
        return;
    }
    const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1 : body0;
    const btCollisionObjectWrapper* otherWrap = m_isSwapped ? body0 : body1;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());

    // The compound's children may have changed: the algorithms are made afresh.
    if (compound->getUpdateRevision() != m_compoundShapeRevision) {
        removeChildAlgorithms();
        preallocateChildAlgorithms(body0, body1);
        m_compoundShapeRevision = compound->getUpdateRevision();
    }
    const int children = m_childCollisionAlgorithms.size();
    if (children == 0) return;

    Scratch& scratch = tScratch;
    // Every manifold is refreshed first, with the poses of this substep.
    for (int i = 0; i < children; ++i) {
        if (!m_childCollisionAlgorithms[i]) continue;
        scratch.manifolds.resize(0);
        m_childCollisionAlgorithms[i]->getAllContactManifolds(scratch.manifolds);
        for (int m = 0; m < scratch.manifolds.size(); ++m) {
            if (!scratch.manifolds[m]->getNumContacts()) continue;
            result->setPersistentManifold(scratch.manifolds[m]);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        }
    }
    scratch.manifolds.resize(0);

    btVector3 otherMin, otherMax;
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherMin, otherMax);
    const btTransform& compoundPose = compoundWrap->getWorldTransform();
    KeptCompound& kept = scratch.keptFor(compound, compoundPose);
    if (kept.children.size() < static_cast<size_t>(children)) kept.children.resize(static_cast<size_t>(children));
    auto place = [&](int index) -> const Placed& {
        Placed& placed = kept.children[static_cast<size_t>(index)];
        const btCollisionShape* shape = compound->getChildShape(index);
        const btTransform& local = compound->getChildTransform(index);
        if (!placed.done || placed.shape != shape || !sameBits(placed.local, local)) {
            placed.pose = compoundPose * local;
            shape->getAabb(placed.pose, placed.min, placed.max);
            placed.shape = shape;
            placed.local = local;
            placed.done = true;
        }
        return placed;
    };
    // A box child goes through Bullet's convex-against-mesh pass. Where that pass would find no
    // triangle and has no contact to refresh it does nothing at all, so it is not called: for a mesh
    // standing at the origin its query box is the child's own box widened by the mesh's margin.
    const MeshShape* grid = nullptr;
    if (otherWrap->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
        sameBits(otherWrap->getWorldTransform(), btTransform::getIdentity())) {
        grid = static_cast<const MeshShape*>(otherWrap->getCollisionShape());
        if (!grid->hasGrid()) grid = nullptr;
    }
    auto passFindsNothing = [&](const btCollisionShape* childShape, const Placed& placed, btCollisionAlgorithm* algorithm) {
        if (!grid || childShape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        scratch.manifolds.resize(0);
        algorithm->getAllContactManifolds(scratch.manifolds);
        for (int m = 0; m < scratch.manifolds.size(); ++m)
            if (scratch.manifolds[m]->getNumContacts()) return false;
        const btScalar margin = grid->getMargin();
        const btVector3 extra(margin, margin, margin);
        return !grid->meetsAnyLeaf(placed.min - extra, placed.max + extra);
    };
    auto processChild = [&](int index) {
        const btCollisionShape* childShape = compound->getChildShape(index);
        if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(otherWrap->getCollisionShape(), childShape))
            return;
        const Placed& placed = place(index);
        if (!TestAabbAgainstAabb2(placed.min, placed.max, otherMin, otherMax)) return;
        btTransform preTransform = compound->getChildTransform(index);
        if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
        btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(), placed.pose,
                                           preTransform, -1, index);
        btCollisionAlgorithm*& algorithm = m_childCollisionAlgorithms[index];
        if (!algorithm) algorithm = m_dispatcher->findAlgorithm(&childWrap, otherWrap, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
        if (passFindsNothing(childShape, placed, algorithm)) return;
        const bool compoundFirst = result->getBody0Internal() == compoundWrap->getCollisionObject();
        const btCollisionObjectWrapper* kept = compoundFirst ? result->getBody0Wrap() : result->getBody1Wrap();
        if (compoundFirst) {
            result->setBody0Wrap(&childWrap);
            result->setShapeIdentifiersA(-1, index);
        } else {
            result->setBody1Wrap(&childWrap);
            result->setShapeIdentifiersB(-1, index);
        }
        algorithm->processCollision(&childWrap, otherWrap, dispatchInfo, result);
        if (compoundFirst) {
            result->setBody0Wrap(kept);
        } else {
            result->setBody1Wrap(kept);
        }
    };

    if (const btDbvt* tree = compound->getDynamicAabbTree()) {
        // The children whose boxes in the compound's frame meet the mesh's box there, in the tree's order.
        const btTransform otherInCompound = compoundPose.inverse() * otherWrap->getWorldTransform();
        btVector3 localMin, localMax;
        otherWrap->getCollisionShape()->getAabb(otherInCompound, localMin, localMax);
        struct Leaves : btDbvt::ICollide {
            decltype(processChild)* process;
            void Process(const btDbvtNode* leaf) override { (*process)(leaf->dataAsInt); }
        } leaves;
        leaves.process = &processChild;
        const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(localMin, localMax);
        tree->collideTVNoStackAlloc(tree->m_root, bounds, scratch.stack, leaves);
    } else {
        for (int i = 0; i < children; ++i) processChild(i);
    }

    // Children no longer near the mesh give up their algorithms (and manifolds).
    for (int i = 0; i < children; ++i) {
        btCollisionAlgorithm*& algorithm = m_childCollisionAlgorithms[i];
        if (!algorithm) continue;
        const Placed& placed = place(i);
        if (TestAabbAgainstAabb2(placed.min, placed.max, otherMin, otherMax)) continue;
        algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algorithm);
        algorithm = nullptr;
    }
}

void CompoundMeshContact::newPass() { ++tScratch.pass; }

btCollisionAlgorithm* CompoundMeshContact::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                               const btCollisionObjectWrapper* body0,
                                                                               const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CompoundMeshContact));
    return new (memory) CompoundMeshContact(info, body0, body1, m_swapped);
}

}  // namespace engine::physics_detail
