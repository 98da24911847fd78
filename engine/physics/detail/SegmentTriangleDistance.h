// Internal to engine/physics (free of Bullet, so tests can reach it): the distance between a line segment (a capsule's core) and a triangle.
#pragma once

#include <glm/glm.hpp>

namespace engine::physics_detail {

// Smallest distance (metres) between the segment p-q and the triangle a-b-c; 0 where they cross.
// A degenerate triangle or segment is measured as the points and edges it has.
// The closest point of the triangle a-b-c to p.
glm::vec3 closestPointOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

// The closest pair between the segment p-q and the triangle: the point on the segment at
// `along` (0 at p, 1 at q) and the point on the triangle. Where they cross, both are the crossing.
struct SegmentTrianglePair {
    float distance = 0.0f;
    float along = 0.0f;
    glm::vec3 onTriangle{0.0f};
};
SegmentTrianglePair closestSegmentTrianglePair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a,
                                               const glm::vec3& b, const glm::vec3& c);
// The same, given the triangle's closest points to p and to q (closestPointOnTriangle), which a
// caller that needs them as well has worked out already.
SegmentTrianglePair closestSegmentTrianglePair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a,
                                               const glm::vec3& b, const glm::vec3& c, const glm::vec3& onP,
                                               const glm::vec3& onQ);

float segmentTriangleDistance(const glm::vec3& p, const glm::vec3& q, const glm::vec3& a, const glm::vec3& b,
                              const glm::vec3& c);

}  // namespace engine::physics_detail
