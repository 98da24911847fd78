/*
 * Carries out a one-time request to lower a marker: the frame pass sees the flag and casts a ray
 * straight down.
 */
#include "prototypes/CheckpointMarker.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

void CheckpointMarker::DropToFloor() {
    // Cleared before the cast, so a miss leaves the marker in place and is not retried every
    // frame.
    setToFloor = false;
    const glm::vec3 from = object().transform().position();
    const engine::RaycastHit hit = engine::Physics::raycast(from, {0.0f, -1.0f, 0.0f}, kFloorProbe_m,
                                                             engine::Physics::kDefaultRaycastLayers,
                                                             engine::TriggerQuery::Ignore);
    if (hit.hit) object().transform().setPosition(hit.point + glm::vec3(0.0f, kAboveFloor_m, 0.0f));
}

void CheckpointMarker::onFrame() {
    if (setToFloor) DropToFloor();
}
