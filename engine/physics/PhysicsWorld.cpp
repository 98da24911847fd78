// The physics world: Bullet set-up, collision filtering, the material callback, membership of
// bodies and colliders, the step and the state hash.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/CapsuleBoxTrigger.h"
#include "engine/physics/detail/CapsuleMeshContact.h"
#include "engine/physics/detail/CapsuleTriangleContact.h"
#include "engine/physics/detail/CompoundMeshContact.h"
#include "engine/physics/detail/TriangleContactFilter.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {
namespace physics_detail {

bool pairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body && a.body == b.body) return false;  // parts of one body never meet
    if ((a.collidesWith & b.layerBits) == 0) return false;
    if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
    return a.dynamic || b.dynamic;
}

namespace {

const ObjectInfo* infoOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
}

const Collider* colliderOfShape(const btCollisionShape* shape) {
    return shape ? static_cast<const Collider*>(shape->getUserPointer()) : nullptr;
}

const Collider* colliderOfWrapper(const btCollisionObjectWrapper* wrap) {
    for (const btCollisionObjectWrapper* w = wrap; w; w = w->m_parent)
        if (const Collider* c = colliderOfShape(w->getCollisionShape())) return c;
    return nullptr;
}

// The collision masks of the engine whose world steps on this thread: Bullet's compound pass asks
// about child pairs millions of times a race, and finding the engine's matrix each time showed.
thread_local const uint32_t* tSteppingMasks = nullptr;

bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = colliderOfShape(a);
    const Collider* cb = colliderOfShape(b);
    if (!ca || !cb) return true;
    const int layerA = ca->object().layer();
    const int layerB = cb->object().layer();
    if (!tSteppingMasks) return CollisionMatrix::collides(layerA, layerB);
    return CollisionMatrix::collidesIn(tSteppingMasks, layerA, layerB);
}

// Holds the masks for the length of a step.
struct SteppingMasks {
    SteppingMasks() { tSteppingMasks = CollisionMatrix::masks(); }
    ~SteppingMasks() { tSteppingMasks = nullptr; }
    SteppingMasks(const SteppingMasks&) = delete;
    SteppingMasks& operator=(const SteppingMasks&) = delete;
};

bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                  const btCollisionObjectWrapper* w1, int partId1, int index1) {
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    else if (w0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w0, w1, partId0, index0);
    const Collider* c0 = colliderOfWrapper(w0);
    const Collider* c1 = colliderOfWrapper(w1);
    if (c0 && c1) {
        cp.m_combinedFriction = combinedFriction(c0->material(), c1->material());
        cp.m_combinedRestitution = combinedRestitution(c0->material(), c1->material());
    }
    return true;
}

}  // namespace

// Re-checked every step, so a layer change takes effect on pairs that already overlap.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const ObjectInfo* ia = infoOf(a);
        const ObjectInfo* ib = infoOf(b);
        return ia && ib && pairAllowed(*ia, *ib);
    }
};

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectInfo* a = infoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectInfo* b = infoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && pairAllowed(*a, *b);
    }
};

WorldState::WorldState(PhysicsWorld& w) : world(w) {
    // Bullet's hooks are process-wide function pointers, the same for every world. They are set
    // once: worlds are made on several threads at once while others step and read them.
    static std::once_flag hooksInstalled;
    std::call_once(hooksInstalled, [] {
        gContactAddedCallback = &contactAdded;
        gCompoundChildShapePairCallback = &childPairAllowed;
        gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    });

    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // Several contact points per convex pair in one step: a long capsule sliding flat over a
    // triangle otherwise keeps one point at an arbitrary end and pivots into the ground under load.
    // Capsules against mesh triangles (the cars on the road) have their own contacts, which give
    // both ends at once (CapsuleTriangleContact.h).
    configuration->setConvexConvexMultipointIterations(4, 3);
    configuration->setPlaneConvexMultipointIterations(4, 3);
    dispatcher = std::make_unique<Dispatcher>(configuration.get());
    boxTriangleFilter = std::make_unique<TriangleContactFilter>(
        configuration->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE));
    capsuleTriangleFilter = std::make_unique<TriangleContactFilter>(TriangleContactFilter::CapsuleContacts{});
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, boxTriangleFilter.get());
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE,
                                            capsuleTriangleFilter.get());
    capsuleBoxTrigger = std::make_unique<CapsuleBoxTrigger::CreateFunc>(
        configuration->getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBoxTrigger.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, capsuleBoxTrigger.get());
    capsuleMesh = std::make_unique<CapsuleMeshContact::CreateFunc>();
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, capsuleMesh.get());
    compoundMesh = std::make_unique<CompoundMeshContact::CreateFunc>(false);
    meshCompound = std::make_unique<CompoundMeshContact::CreateFunc>(true);
    dispatcher->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, compoundMesh.get());
    dispatcher->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, meshCompound.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    // Gravity, drag and forces are integrated by the world itself (BodySync.cpp); Bullet only solves contacts.
    dynamics->setGravity(btVector3(0, 0, 0));
    filter = std::make_unique<PairFilter>();
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

WorldState::~WorldState() {
    for (auto& c : colliders) {
        if (c->object && c->inBullet) dynamics->removeCollisionObject(c->object.get());
        c->inBullet = false;
    }
    for (auto& b : bodies) {
        if (b->rb && b->inBullet) dynamics->removeRigidBody(b->rb.get());
        b->inBullet = false;
    }
    colliders.clear();
    bodies.clear();
}

BodyRecord* WorldState::find(const RigidBody& body) const {
    for (const auto& b : bodies)
        if (b->body == &body) return b.get();
    return nullptr;
}

ColliderRecord* WorldState::find(const Collider& collider) const {
    for (const auto& c : colliders)
        if (c->collider == &collider) return c.get();
    return nullptr;
}

ColliderRecord::~ColliderRecord() = default;
BodyRecord::~BodyRecord() = default;

}  // namespace physics_detail

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), state_(std::make_unique<physics_detail::WorldState>(*this)) {
    if (PhysicsWorld::of(engine)) throw std::logic_error("the engine already has a physics world");
    engine_.addSystem(*this);
}

PhysicsWorld::~PhysicsWorld() {
    engine_.removeSystem(*this);
    // Components outlive the world in some teardown orders; leave them inert, not dangling.
    for (auto& c : state_->colliders) {
        c->collider->record_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : state_->bodies) {
        if (b->rb) {
            b->body->velocity_ = physics_detail::toGlm(b->rb->getLinearVelocity());
            b->body->angularVelocity_ = physics_detail::toGlm(b->rb->getAngularVelocity());
        }
        b->body->record_ = nullptr;
        b->body->world_ = nullptr;
    }
    state_.reset();
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) { return engine.findSystem<PhysicsWorld>(); }

void PhysicsWorld::onPhysicsStep(Engine& /*engine*/, float dt) { step(dt); }

void PhysicsWorld::step(float dt) {
    if (!(dt > 0.0f)) return;
    auto& s = *state_;
    s.sync(true);
    // Substeps, each integrating the step's forces over its share: a car pressed down at 40 g meets
    // the road twice a step, so the contacts catch it before it sinks in (once a step, a long capsule
    // touches at one end only and rocks into the road). Events still come once a step, from the last
    // substep's contacts with the impulses of all of them.
    const float h = dt / static_cast<float>(kSubsteps);
    const physics_detail::SteppingMasks masks;
    for (int i = 0; i < kSubsteps; ++i) {
        s.integrate(dt, i, kSubsteps);
        s.placeKinematicTargets(i, kSubsteps);
        physics_detail::CompoundMeshContact::newPass();
        s.dynamics->stepSimulation(h, 0);
        if (i + 1 < kSubsteps) s.accumulateImpulses();
    }
    s.writeBack();
    s.collectAndDispatchEvents();
}

void PhysicsWorld::syncTransforms() { state_->sync(true); }

void PhysicsWorld::addBody(RigidBody& body) {
    if (body.world_) return;
    auto record = std::make_unique<BodyRecord>();
    record->body = &body;
    record->order = state_->nextOrder++;
    record->info.body = record.get();
    body.record_ = record.get();
    body.world_ = this;
    state_->bodies.push_back(std::move(record));
    // Colliders already in the world may now belong to this body: the next sync finds each
    // collider's body afresh and moves those whose body changed. Marking every collider dirty
    // here rebuilt every static track mesh (its tree and edge table) whenever a body was added.
    state_->structureDirty = true;
}

void PhysicsWorld::removeBody(RigidBody& body) {
    auto& s = *state_;
    BodyRecord* record = s.find(body);
    if (!record) return;
    if (record->rb) {
        body.velocity_ = physics_detail::toGlm(record->rb->getLinearVelocity());
        body.angularVelocity_ = physics_detail::toGlm(record->rb->getAngularVelocity());
    }
    s.removeBodyFromBullet(*record);
    for (auto& c : s.colliders)
        if (c->body == record) {
            s.detachFromBody(*c);
            c->dirty = true;
        }
    body.record_ = nullptr;
    body.world_ = nullptr;
    std::erase_if(s.bodies, [record](const auto& b) { return b.get() == record; });
    s.structureDirty = true;
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.world_) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    record->order = state_->nextOrder++;
    record->info.collider = record.get();
    collider.record_ = record.get();
    collider.world_ = this;
    state_->colliders.push_back(std::move(record));
    state_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    auto& s = *state_;
    ColliderRecord* record = s.find(collider);
    if (!record) return;
    s.detachFromBody(*record);
    s.destroyOwnObject(*record);
    collider.record_ = nullptr;
    collider.world_ = nullptr;
    std::erase_if(s.colliders, [record](const auto& c) { return c.get() == record; });
    s.structureDirty = true;
    // Last: the handlers may change the world again.
    s.endPairsOf(collider);
}

size_t PhysicsWorld::bodyCount() const { return state_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return state_->colliders.size(); }

uint64_t PhysicsWorld::stateHash() const {
    // FNV-1a over the raw bits, so a difference in the last bit shows.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash ^= bytes[i];
            hash *= 1099511628211ull;
        }
    };
    auto mixFloat = [&mix](float f) {
        if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same state
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        mix(&bits, sizeof bits);
    };
    for (const auto& b : state_->bodies) {
        mix(&b->order, sizeof b->order);
        const glm::vec3 p = b->body->position();
        const glm::quat q = b->body->rotation();
        const glm::vec3 v = b->body->velocity();
        const glm::vec3 w = b->body->angularVelocity();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z}) mixFloat(f);
    }
    return hash;
}

}  // namespace engine
