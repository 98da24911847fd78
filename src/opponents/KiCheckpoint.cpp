/*
 * Derives a checkpoint's crossing line from its position and normal and tests points against it.
 * The constructor computes the line once and HasCrossedLine reads nothing else, so after a change
 * to position or normal UpdateOrtogonalLine must be called before the test follows.
 */
#include "opponents/KiCheckpoint.h"

#include <glm/geometric.hpp>

#include "engine/render/DebugDraw.h"

KiCheckpoint::KiCheckpoint(const glm::vec3& position_, const glm::vec3& normal_, bool flatten,
                           bool possibleRecoverCheckpoint_, bool conditionCheckpoint_, bool startAndTargetCheckpoint_,
                           int32_t index_)
    : position(flatten ? FlattenPosition(position_, 1.0f) : position_),
      normal(flatten ? FlattenNormal(normal_, 0.0f) : normal_),
      index(index_),
      possibleRecoverCheckpoint(possibleRecoverCheckpoint_),
      conditionCheckpoint(conditionCheckpoint_),
      startAndTargetCheckpoint(startAndTargetCheckpoint_) {
    UpdateOrtogonalLine();
}

KiCheckpoint::Line KiCheckpoint::CreateLineOrthogonalToCheckpoint(const glm::vec3& normal, const glm::vec3& position) {
    // The normal turned by a quarter in the ground plane. At the origin, normal (0, 0, 1) gives p
    // = (-1, 0, 0) and a line from (-30, 0, 0) to (30, 0, 0).
    glm::vec3 p(-normal.z, 0.0f, normal.x);
    const float length = glm::length(p);
    p = length > 1e-5f ? p / length : glm::vec3(0.0f);
    return {position + kHalfLineLength * p, position - kHalfLineLength * p};
}

void KiCheckpoint::UpdateOrtogonalLine() { orthogonalLine = CreateLineOrthogonalToCheckpoint(normal, position); }

bool KiCheckpoint::HasCrossedLine(const glm::vec3& point) const {
    const glm::vec3& a = orthogonalLine.Item1;
    const glm::vec3& b = orthogonalLine.Item2;
    // The sign of a 2D cross product tells the side. For the line from (-30, 0, 0) to (30, 0, 0),
    // z = 2 gives 120, crossed, and z = -1 gives -60, not crossed. The line counts as endless
    // here; its length sets no limit.
    return (b.x - a.x) * (point.z - a.z) - (point.x - a.x) * (b.z - a.z) >= 0.0f;
}

void KiCheckpoint::DrawCheckpointLines() const {
    glm::vec3 flat(normal.x, 0.0f, normal.z);
    if (glm::length(flat) > 1e-5f) flat = glm::normalize(flat);
    engine::DebugDraw::line(position, position + 10.0f * flat, {0, 0, 1, 1}, 0.0f);
    engine::DebugDraw::line(orthogonalLine.Item1, orthogonalLine.Item2, {1, 0, 0, 1}, 0.0f);
}
