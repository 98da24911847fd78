// What the ray-perception sensor needs of the physics world: one ray cast against a layer mask.
// The physics layer provides the real one; without any, every ray misses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct RayCastHit {
    float distance = 0.0f;  // metres from the ray's origin
    std::string tag;        // the tag of the object hit
};

class RayCaster {
public:
    virtual ~RayCaster() = default;
    // `direction` is unit length; only colliders on layers in `layerMask` (bit per layer) count.
    virtual std::optional<RayCastHit> castRay(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, uint32_t layerMask) = 0;
};

}  // namespace engine
