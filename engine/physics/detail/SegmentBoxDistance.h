// Internal to engine/physics (free of Bullet, so tests can reach it): the closest pair between a
// line segment (a capsule's core) and a solid box, in the box's own frame.
#pragma once

#include <glm/glm.hpp>

namespace engine::physics_detail {

// The point of the segment at `along` (0 at p, 1 at q) nearest the box, and the box's point
// nearest it. `distance` is signed: where the segment reaches into the box it is minus the depth
// of that point below the nearest face, `onBox` lies on that face and `normal` is the face's.
// Elsewhere `normal` points from `onBox` to the segment.
struct SegmentBoxPair {
    float distance = 0.0f;
    float along = 0.0f;
    glm::vec3 onBox{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

// The box is centred on the origin with the half extents `half`, its faces along the axes.
SegmentBoxPair closestSegmentBoxPair(const glm::vec3& p, const glm::vec3& q, const glm::vec3& half);

}  // namespace engine::physics_detail
