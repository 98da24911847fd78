// A capsule in a trigger box, or a box in a trigger capsule: the closest pair in closed form.
#include "engine/physics/detail/CapsuleBoxTrigger.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SegmentBoxDistance.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::physics_detail {
namespace {

// Finds the contact between a capsule and a box when at least one is a trigger, writing at most
// one point per call. CreateFunc chooses by the trigger flags when Bullet asks for an algorithm,
// and hands other pairs to full_. processCollision() empties the manifold, moves the capsule's
// core segment into the box's frame, gets the closest pair there and carries it back to world
// space. A manifold made on the first call is kept for later ones and released by the destructor.
bool isTrigger(const btCollisionObjectWrapper* wrap) {
    const auto* info = static_cast<const ObjectInfo*>(wrap->getCollisionObject()->getUserPointer());
    // An object without user data counts as no trigger.
    return info && info->trigger;
}

}  // namespace

// The info may already bring a manifold. ownManifold_ then stays false, so the destructor does not
// release it.
CapsuleBoxTrigger::CapsuleBoxTrigger(const btCollisionAlgorithmConstructionInfo& info)
    : btCollisionAlgorithm(info), manifold_(info.m_manifold) {}

CapsuleBoxTrigger::~CapsuleBoxTrigger() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void CapsuleBoxTrigger::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_ && manifold_) manifolds.push_back(manifold_);
}

void CapsuleBoxTrigger::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                         const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);
    // Only this step's overlap counts: no point is carried over from the step before.
    manifold_->clearManifold();

    const bool capsuleFirst = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* capsuleWrap = capsuleFirst ? body0 : body1;
    const btCollisionObjectWrapper* boxWrap = capsuleFirst ? body1 : body0;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());

    const btTransform& ct = capsuleWrap->getWorldTransform();
    const btTransform& bt = boxWrap->getWorldTransform();
    // The half height leaves out the round caps, so centre minus and plus `half` are the cap
    // centres, the ends of the core segment.
    const btVector3 half = ct.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    const btTransform toBox = bt.inverse();
    const SegmentBoxPair pair = closestSegmentBoxPair(toGlm(toBox * (ct.getOrigin() - half)),
                                                      toGlm(toBox * (ct.getOrigin() + half)),
                                                      toGlm(box->getHalfExtentsWithMargin()));
    // The pair is measured from the core, so the radius comes off: distance 0.3 with radius 0.5
    // gives -0.2, an overlap of 0.2.
    const btScalar gap = pair.distance - capsule->getRadius();
    // A small positive gap below the threshold still adds a point, so whoever reads the manifold
    // must look at the point's distance, not just at the count.
    if (gap >= manifold_->getContactBreakingThreshold()) return;
    const btVector3 onBox = bt * toBt(pair.onBox);
    const btVector3 outOfBox = bt.getBasis() * toBt(pair.normal);  // towards the capsule
    // Bullet's convention: the normal on the second object, pointing at the first; the point on the second.
    if (capsuleFirst) {
        result->addContactPoint(outOfBox, onBox, gap);
    } else {
        // The capsule is second here, so the normal flips and the point moves from the box to the
        // capsule's surface. A gap of -0.2 shifts it 0.2 into the box.
        result->addContactPoint(-outOfBox, onBox + outOfBox * gap, gap);
    }
}

btCollisionAlgorithm* CapsuleBoxTrigger::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                             const btCollisionObjectWrapper* body0,
                                                                             const btCollisionObjectWrapper* body1) {
    // Decided at creation only: processCollision() never looks at the flags again.
    if (!isTrigger(body0) && !isTrigger(body1)) return full_->CreateCollisionAlgorithm(info, body0, body1);
    // The memory comes from the dispatcher, so the object is built in place and must not be freed
    // with delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxTrigger));
    return new (memory) CapsuleBoxTrigger(info);
}

}  // namespace engine::physics_detail
