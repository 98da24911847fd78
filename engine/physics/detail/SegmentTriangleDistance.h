// Internal to engine/physics (free of Bullet, so tests can reach it): the distance between a line segment (a capsule's core) and a triangle.
#pragma once

#include <glm/glm.hpp>

namespace engine::physics_detail {

// Smallest distance (metres) between the segment p-q and the triangle a-b-c; 0 where they cross.
// A degenerate triangle or segment is measured as the points and edges it has.
float segmentTriangleDistance(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b,
                              const glm::vec3& c);

}  // namespace engine::physics_detail
