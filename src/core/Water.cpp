/*
 * Looks up the respawn child and the map controller on creation, then passes each car that enters
 * on to that controller.
 */
#include "core/Water.h"

#include "core/TrackTriggerRules.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

void Water::onCreate() {
    if (engine::SceneObject* point = object().findChild(kRespawnPointName)) respawnPoint = point->ref();
    // A failed search leaves a controller given through SetMapController in place; a successful
    // one replaces it.
    if (IMapController* found = TrackTriggerRules::findMapController()) mapController = found;
}

// Does nothing when the controller, the participant or the respawn point is missing.
void Water::TriggerEnteredBy(const engine::SceneObject& colliderObject) {
    IMapController* controller = mapController.get();
    if (!controller) return;
    RaceParticipant* participant = TrackTriggerRules::participantOf(colliderObject);
    if (!participant) return;
    const engine::SceneObject* point = respawnPoint.get();
    if (!point) return;
    controller->RaceParticipantInWater(*participant, point->transform().position(), point->transform().rotation(),
                                       object().transform().position().y);
}

void Water::onTriggerEnter(engine::Collider& other) { TriggerEnteredBy(other.object()); }
