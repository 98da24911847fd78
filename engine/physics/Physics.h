// Physics queries and settings of the running engine's world (see PhysicsWorld), for code that
// has no world at hand. Without a world the queries miss and the gravity is the default.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = Layers::kAll & ~Layers::bit(2);

    static PhysicsWorld* world();

    static RaycastHit raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Whether the ray hits anything on the mask: the same answer as raycast(...).hit, found sooner
    // (the search stops at the first hit, wherever it is).
    static bool raycastHitsAny(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                               uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal);
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::UseGlobal);

    // m/s^2; the car code reads only its vertical size.
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& gravity);

    // The collision matrix (CollisionMatrix.h).
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
