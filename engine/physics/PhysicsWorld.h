// The physics world of one engine: a platform service that steps Bullet at the engine's fixed
// step (EngineSystem::onPhysicsStep) and then dispatches trigger and contact events. Headless
// runs use it exactly as windowed ones do. Whoever runs an engine makes one beside it:
//     engine::Engine engine;  engine::PhysicsWorld physics(engine);
// It must not outlive the engine. Colliders and bodies find it when they are enabled; without a
// world they stay inert.
//
// Each step: colliders and bodies pick up what changed in the scene (new, removed or moved
// objects, changed shapes and mass properties); pending forces turn into velocities; Bullet
// steps; bodies write their poses back to their objects; touching collider pairs are compared
// with those of the step before, and onTriggerEnter/Exit and onContactBegin/End go out once per
// pair that started or stopped touching (ends first), to the components on both colliders'
// objects and, for a collider below its body's object, on the body's object too.
// A collider that leaves the world (disabled, destroyed, deactivated) ends its pairs at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
namespace physics_detail {
struct WorldState;
}

class PhysicsWorld : public EngineSystem {
public:
    static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};  // m/s^2
    // Contact solves per step; forces, gravity and drag are integrated in each of them.
    static constexpr int kSubsteps = 2;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the engine, or null.
    static PhysicsWorld* of(const Engine& engine);

    Engine& engine() const { return engine_; }
    void onPhysicsStep(Engine& engine, float dt) override;
    // One step outside the engine's loop (tools and benchmarks); the same as the engine's step.
    void step(float dt);

    const glm::vec3& gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity) { gravity_ = gravity; }
    // Two surfaces closer than this count as touching for contact and trigger events (metres).
    float contactOffset() const { return contactOffset_; }
    void setContactOffset(float metres) { contactOffset_ = metres < 0.0f ? 0.0f : metres; }

    // The closest hit of a ray from origin along direction (need not be unit) within maxDistance
    // metres against colliders on the layers of the mask. Rays starting inside a convex collider
    // do not hit it; mesh triangles are hit from their front only.
    RaycastHit raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       uint32_t layerMask, TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Whether the ray hits any collider: raycast(...).hit, but the search stops at the first hit.
    bool raycastHitsAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Every collider hit, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Sweeps a capsule (the segment from `bottom` to `top` widened by `radius`) along `direction`
    // for up to maxDistance metres and returns the first solid collider it would touch on the
    // mask's layers, ignoring the colliders of `ignore` (the mover's own body) and surfaces it
    // is already leaving. Triggers are never hit. The hit's point is the touch point.
    RaycastHit capsuleCast(const glm::vec3& bottom, const glm::vec3& top, float radius, const glm::vec3& direction,
                           float maxDistance, uint32_t layerMask, const RigidBody* ignore = nullptr);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Applies moved transforms now instead of at the next step (before ray casts that must see them).
    void syncTransforms();

    // A hash of every body's pose and velocities (in the order the bodies joined the world), for
    // "same seed, same race" checks: equal inputs give equal hashes, bit for bit.
    uint64_t stateHash() const;
    size_t bodyCount() const;
    size_t colliderCount() const;

    // Used by the components.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    physics_detail::WorldState& state() { return *state_; }

private:
    Engine& engine_;
    glm::vec3 gravity_ = kDefaultGravity;
    float contactOffset_ = 0.01f;
    bool queriesHitTriggers_ = true;
    std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace engine
