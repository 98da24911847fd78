#include "core/TrackTriggerRules.h"

#include "core/IMapController.h"
#include "core/IRaceParticipantHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

RaceParticipant* TrackTriggerRules::participantOf(const engine::SceneObject& colliderObject) {
    if (!colliderObject.compareTag(kVehicleTag)) return nullptr;
    // The car control sits on the parent of the tagged collider; once a car is set up its body has
    // moved to the car's container, and the body's own wall detector answers for the car instead.
    const engine::SceneObject* car = colliderObject.parent();
    const auto* control = car ? car->getComponent<IRaceParticipantHolder>() : nullptr;
    if (!control) control = colliderObject.getComponent<IRaceParticipantHolder>();
    return control ? control->GetRaceParticipant() : nullptr;
}

IMapController* TrackTriggerRules::findMapController() {
    engine::SceneObject* holder = engine::Engine::current().find(IMapController::kObjectName);
    return holder ? holder->getComponent<IMapController>() : nullptr;
}

