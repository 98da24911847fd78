// The static physics facade over the running engine's world.
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Looked up afresh on each call and not cached, so the answer follows whichever engine is current.
// Null both without a current engine and with an engine that has no physics world.
PhysicsWorld* Physics::world() { return Engine::hasCurrent() ? PhysicsWorld::of(Engine::current()) : nullptr; }

RaycastHit Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                            TriggerQuery triggers) {
    PhysicsWorld* w = world();
    // A default RaycastHit tests false, so callers see an ordinary miss and need no separate check
    // for a world.
    return w ? w->raycast(origin, direction, maxDistance, layerMask, triggers) : RaycastHit{};
}

bool Physics::raycastHitsAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                             TriggerQuery triggers) {
    PhysicsWorld* w = world();
    return w && w->raycastHitsAny(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            uint32_t layerMask, TriggerQuery triggers) {
    PhysicsWorld* w = world();
    return w ? w->raycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::gravity() {
    PhysicsWorld* w = world();
    return w ? w->gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics::setGravity(const glm::vec3& gravity) {
    // Without a world the value is dropped, not kept for a world made later; gravity() goes on
    // returning the default.
    if (PhysicsWorld* w = world()) w->setGravity(gravity);
}

// The matrix records which layers do collide, hence the negation here and in the getter. Neither
// goes through world().
void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) { CollisionMatrix::setCollides(layerA, layerB, !ignore); }

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) { return !CollisionMatrix::collides(layerA, layerB); }

}  // namespace engine
