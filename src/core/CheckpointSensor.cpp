/*
 * Narrows collider crossings down to one report per car. Enter and exit events both feed the
 * occupancy, and only an object newly inside goes on to the trigger rule, which drops it unless it
 * has the vehicle tag, a controller is set and a participant is found.
 */
#include "core/CheckpointSensor.h"

#include "core/TrackTriggerRules.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void CheckpointSensor::onCreate() {
    // The scene builder may set the controller later; a scene without one ignores every car.
    if (IMapController* found = TrackTriggerRules::findMapController()) mapController = found;
}

void CheckpointSensor::TriggerEnteredBy(const engine::SceneObject& colliderObject) {
    if (!colliderObject.compareTag(TrackTriggerRules::kVehicleTag)) return;
    IMapController* controller = mapController.get();
    if (!controller) return;
    RaceParticipant* participant = TrackTriggerRules::participantOf(colliderObject);
    if (!participant) return;
    controller->RaceParticipantInCheckpoint(*participant, index);
}

void CheckpointSensor::onTriggerEnter(engine::Collider& other) {
    if (occupancy_.Enter(other.object())) TriggerEnteredBy(other.object());
}

void CheckpointSensor::onTriggerExit(engine::Collider& other) { occupancy_.Exit(other.object()); }
