// Trigger and contact events: the touching collider pairs after each step are compared with
// those of the step before, and the pairs that started or stopped touching are announced.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

SceneObject& Collision::object() const { return collider->object(); }
const std::string& Collision::tag() const { return collider->object().tag(); }

namespace physics_detail {
namespace {

enum class EventKind { TriggerEnter, TriggerExit, ContactBegin, ContactEnd };

struct RawPoint {
    btVector3 positionOnA, positionOnB;
    btVector3 normalOnB;  // from B toward A
    btVector3 impulseOnA;
    float distance;
};

struct Touch {
    PairState pair;
    std::vector<RawPoint> points;  // oriented so that A is pair.a
    btVector3 earlierImpulseOnA{0, 0, 0};  // from the step's substeps before the last
};

// A new contact reports how the two met, so the velocities from before the solver stopped them;
// an ending one the velocities now.
glm::vec3 bodyVelocity(const Collider& c, bool beforeSolve) {
    const RigidBody* body = c.attachedRigidBody();
    if (!body) return glm::vec3(0.0f);
    const BodyRecord* record = BodyRecord::of(*body);
    return beforeSolve && record ? record->velocityBeforeSolve : body->velocity();
}

// The objects whose components hear about a collider's events: its own, and its body's when that differs.
void collectListeners(const Collider& c, std::vector<Component*>& out) {
    out.clear();
    SceneObject& own = c.object();
    for (const auto& comp : own.components()) out.push_back(comp.get());
    if (const RigidBody* body = c.attachedRigidBody())
        if (&body->object() != &own)
            for (const auto& comp : body->object().components()) out.push_back(comp.get());
}

Collision makeCollision(const Collider& self, Collider& other, const Touch* touch, bool selfIsA) {
    Collision collision;
    collision.collider = &other;
    collision.rigidBody = other.attachedRigidBody();
    collision.relativeVelocity = bodyVelocity(other, touch != nullptr) - bodyVelocity(self, touch != nullptr);
    if (!touch) return collision;
    collision.impulse = toGlm(selfIsA ? touch->earlierImpulseOnA : -touch->earlierImpulseOnA);
    for (const RawPoint& p : touch->points) {
        ContactPoint cp;
        cp.thisCollider = const_cast<Collider*>(&self);
        cp.otherCollider = &other;
        cp.separation = p.distance;
        if (selfIsA) {
            cp.point = toGlm(p.positionOnB);
            cp.normal = toGlm(p.normalOnB);
            collision.impulse += toGlm(p.impulseOnA);
        } else {
            cp.point = toGlm(p.positionOnA);
            cp.normal = -toGlm(p.normalOnB);
            collision.impulse -= toGlm(p.impulseOnA);
        }
        collision.contacts.push_back(cp);
    }
    return collision;
}

}  // namespace

Collider* WorldState::colliderAt(const btCollisionObject* object, int childIndex) const {
    const auto* info = object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
    if (!info) return nullptr;
    if (!info->isCompound()) return info->collider->collider;
    const BodyRecord* body = info->body;
    if (!body || childIndex < 0 || static_cast<size_t>(childIndex) >= body->children.size()) return nullptr;
    const ColliderRecord* child = body->children[static_cast<size_t>(childIndex)];
    return child ? child->collider : nullptr;
}

namespace {

void deliver(Engine& engine, EventKind kind, Collider& self, Collider& other, const Touch* touch, bool selfIsA) {
    std::vector<Component*> listeners;
    collectListeners(self, listeners);
    if (listeners.empty()) return;
    Collision collision;
    if (kind == EventKind::ContactBegin || kind == EventKind::ContactEnd)
        collision = makeCollision(self, other, kind == EventKind::ContactBegin ? touch : nullptr, selfIsA);
    for (Component* c : listeners) {
        // Handlers may switch components off or destroy objects; memory stays until the frame ends.
        if (!c->isActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::TriggerEnter: engine.invoke(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); }); break;
            case EventKind::TriggerExit: engine.invoke(*c, "onTriggerExit", [&] { c->onTriggerExit(other); }); break;
            case EventKind::ContactBegin: engine.invoke(*c, "onContactBegin", [&] { c->onContactBegin(collision); }); break;
            case EventKind::ContactEnd: engine.invoke(*c, "onContactEnd", [&] { c->onContactEnd(collision); }); break;
        }
    }
}

void deliverPair(Engine& engine, bool begin, const PairState& pair, const Touch* touch) {
    const EventKind kind = pair.trigger ? (begin ? EventKind::TriggerEnter : EventKind::TriggerExit)
                                        : (begin ? EventKind::ContactBegin : EventKind::ContactEnd);
    deliver(engine, kind, *pair.a, *pair.b, touch, true);
    deliver(engine, kind, *pair.b, *pair.a, touch, false);
}

}  // namespace

namespace {

// A contact point that counts as a touch between two colliders: `a` is the one with the lower
// serial, `swap` says it is the manifold's second object.
struct TouchingPoint {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool swap = false;
};
bool touchingPoint(const WorldState& s, const btPersistentManifold& m, const btManifoldPoint& pt, float offset,
                   TouchingPoint& out) {
    if (pt.getDistance() > offset) return false;
    Collider* c0 = s.colliderAt(m.getBody0(), pt.m_index0);
    Collider* c1 = s.colliderAt(m.getBody1(), pt.m_index1);
    if (!c0 || !c1 || c0 == c1) return false;
    out.swap = c1->serial() < c0->serial();
    out.a = out.swap ? c1 : c0;
    out.b = out.swap ? c0 : c1;
    return true;
}

btVector3 impulseOnFirst(const btManifoldPoint& pt) {
    return pt.m_normalWorldOnB * pt.getAppliedImpulse() + pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
           pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
}

using Keyed = std::pair<WorldState::PairKey, PairState>;

// The touching collider pairs in Bullet's manifolds now, each once, in key order.
std::vector<Keyed> touchingPairs(const WorldState& s) {
    std::vector<Keyed> now;
    const float offset = s.world.contactOffset();
    const int manifolds = s.dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            TouchingPoint tp;
            if (!touchingPoint(s, *m, m->getContactPoint(j), offset, tp)) continue;
            now.push_back({{tp.a->serial(), tp.b->serial()}, {tp.a, tp.b, tp.a->isTrigger() || tp.b->isTrigger()}});
        }
    }
    std::stable_sort(now.begin(), now.end(), [](const Keyed& x, const Keyed& y) { return x.first < y.first; });
    now.erase(std::unique(now.begin(), now.end(), [](const Keyed& x, const Keyed& y) { return x.first == y.first; }),
              now.end());
    return now;
}

bool holds(const std::vector<Keyed>& sorted, const WorldState::PairKey& key) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), key,
                                     [](const Keyed& x, const WorldState::PairKey& k) { return x.first < k; });
    return it != sorted.end() && it->first == key;
}

// The contact points of the pairs that began touching (`touches`, in key order, their pairs set),
// in the manifolds' order: only a beginning contact reports them.
void gatherPoints(const WorldState& s, std::vector<std::pair<WorldState::PairKey, Touch>>& touches) {
    const float offset = s.world.contactOffset();
    const int manifolds = s.dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = s.dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            TouchingPoint tp;
            if (!touchingPoint(s, *m, pt, offset, tp)) continue;
            const WorldState::PairKey key{tp.a->serial(), tp.b->serial()};
            const auto it = std::lower_bound(
                touches.begin(), touches.end(), key,
                [](const std::pair<WorldState::PairKey, Touch>& x, const WorldState::PairKey& k) { return x.first < k; });
            if (it == touches.end() || it->first != key) continue;
            Touch& t = it->second;
            if (t.pair.trigger) continue;
            const btVector3 impulseOn0 = impulseOnFirst(pt);
            RawPoint raw;
            raw.distance = pt.getDistance();
            if (!tp.swap) {
                raw.positionOnA = pt.getPositionWorldOnA();
                raw.positionOnB = pt.getPositionWorldOnB();
                raw.normalOnB = pt.m_normalWorldOnB;
                raw.impulseOnA = impulseOn0;
            } else {
                raw.positionOnA = pt.getPositionWorldOnB();
                raw.positionOnB = pt.getPositionWorldOnA();
                raw.normalOnB = -pt.m_normalWorldOnB;
                raw.impulseOnA = -impulseOn0;
            }
            t.points.push_back(raw);
        }
    }
}

}  // namespace

btVector3* WorldState::earlierImpulseOf(const PairKey& key) {
    for (auto& [k, sum] : earlierImpulses)
        if (k == key) return &sum;
    return nullptr;
}

void WorldState::accumulateImpulses() {
    // Point by point in the manifolds' order, as the touches would hold them, without building
    // the touches: the sums come out the same, bit for bit.
    const float offset = world.contactOffset();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            TouchingPoint tp;
            if (!touchingPoint(*this, *m, pt, offset, tp) || tp.a->isTrigger() || tp.b->isTrigger()) continue;
            const btVector3 impulseOn0 = impulseOnFirst(pt);
            const PairKey key{tp.a->serial(), tp.b->serial()};
            btVector3* kept = earlierImpulseOf(key);
            btVector3& sum = kept ? *kept : earlierImpulses.emplace_back(key, btVector3(0, 0, 0)).second;
            sum += tp.swap ? -impulseOn0 : impulseOn0;
        }
    }
}

void WorldState::collectAndDispatchEvents() {
    const std::vector<Keyed> now = touchingPairs(*this);
    std::vector<PairKey> endedKeys;
    std::vector<PairState> ended;
    for (const auto& [key, pair] : touching)
        if (!holds(now, key)) {
            endedKeys.push_back(key);
            ended.push_back(pair);
        }
    std::vector<std::pair<PairKey, Touch>> begun;
    for (const auto& [key, pair] : now)
        if (const auto kept = touching.find(key); kept != touching.end()) {
            kept->second = pair;  // as it stands now (a collider may have become a trigger)
        } else {
            Touch touch;
            touch.pair = pair;
            if (const btVector3* earlier = earlierImpulseOf(key)) touch.earlierImpulseOnA = *earlier;
            begun.emplace_back(key, std::move(touch));
        }
    if (!begun.empty()) gatherPoints(*this, begun);
    earlierImpulses.clear();
    // The kept pairs become those touching now: the ended ones leave, the begun ones join.
    for (const PairKey& key : endedKeys) touching.erase(key);
    for (const auto& [key, touch] : begun) touching.emplace(key, touch.pair);

    Engine& engine = world.engine();
    dispatching = true;
    for (const PairState& pair : ended) deliverPair(engine, false, pair, nullptr);
    for (const auto& [key, touch] : begun) {
        // A handler may have taken one of the two out of the world meanwhile.
        if (!touching.count(key)) continue;
        deliverPair(engine, true, touch.pair, &touch);
    }
    dispatching = false;
}

void WorldState::endPairsOf(Collider& collider) {
    std::vector<PairState> ended;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.a == &collider || it->second.b == &collider) {
            ended.push_back(it->second);
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    Engine& engine = world.engine();
    for (const PairState& pair : ended) deliverPair(engine, false, pair, nullptr);
}

}  // namespace physics_detail
}  // namespace engine
