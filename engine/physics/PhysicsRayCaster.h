// The physics world's ray casts for the agents' ray sensors and sight tests. Rays see triggers as
// the world's setting says, like every other ray cast of the game.
#pragma once

#include "engine/ml/RayCaster.h"

namespace engine {

class PhysicsRayCaster : public RayCaster {
public:
    std::optional<RayCastHit> castRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask) override;
};

}  // namespace engine
