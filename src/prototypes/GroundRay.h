// The test cars' ground probes: the nearest hit of a ray that is not the car's own body.
#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace GroundRay {

inline engine::RaycastHit below(const glm::vec3& origin, const glm::vec3& direction, float length,
                                const engine::RigidBody* ownBody) {
    for (const engine::RaycastHit& h : engine::Physics::raycastAll(origin, direction, length))
        if (h.rigidBody() == nullptr || h.rigidBody() != ownBody) return h;
    return {};
}

}  // namespace GroundRay
