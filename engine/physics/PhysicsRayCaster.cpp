/*
 * Answers a sensor's ray through the Physics facade, turning a miss into nullopt and a hit into
 * just its distance and tag.
 */
#include "engine/physics/PhysicsRayCaster.h"

#include "engine/physics/Physics.h"

namespace engine {

std::optional<RayCastHit> PhysicsRayCaster::castRay(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, uint32_t layerMask) {
    // Without a physics world every ray misses.
    const RaycastHit hit = Physics::raycast(origin, direction, maxDistance, layerMask);
    if (!hit) return std::nullopt;
    return RayCastHit{hit.distance, hit.tag()};
}

}  // namespace engine
