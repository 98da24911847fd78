// Internal to engine/physics: Bullet shapes and mass elements made from collider components.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/physics/MassProperties.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {
class MeshCollider;
}

namespace engine::physics_detail {

// Box, sphere or capsule at the given lossy scale, centred on its own origin; null for meshes.
std::unique_ptr<btCollisionShape> buildConvexShape(const Collider& collider, const glm::vec3& scale);
// The mesh at the given scale; null (and `data` empty) for a mesh without triangles.
std::unique_ptr<btCollisionShape> buildMeshShape(const MeshCollider& collider, const glm::vec3& scale, MeshData& data);
// Volume and inertia of a convex collider at the given scale, in its own axes (capsules turned onto y).
MassElement massElementFor(const Collider& collider, const glm::vec3& scale);
// The rotation from the shape's own axes to the collider object's axes (capsules along x or z).
glm::quat shapeAxes(const Collider& collider);

}  // namespace engine::physics_detail
