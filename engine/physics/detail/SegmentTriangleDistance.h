// Internal to engine/physics: the distance between a line segment (a capsule's core) and a triangle.
#pragma once

#include <LinearMath/btVector3.h>

namespace engine::physics_detail {

// Smallest distance (metres) between the segment p-q and the triangle a-b-c; 0 where they cross.
// A degenerate triangle or segment is measured as the points and edges it has.
btScalar segmentTriangleDistance(const btVector3& p, const btVector3& q, const btVector3& a, const btVector3& b,
                                 const btVector3& c);

}  // namespace engine::physics_detail
