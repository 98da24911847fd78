#include "core/TrackTriggerRules.h"

#include "core/IMapController.h"
#include "core/IRaceParticipantHolder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

RaceParticipant* TrackTriggerRules::participantOf(const engine::SceneObject& colliderObject) {
    if (!colliderObject.compareTag(kVehicleTag)) return nullptr;
    const engine::SceneObject* car = colliderObject.parent();
    if (!car) return nullptr;
    const auto* control = car->getComponent<IRaceParticipantHolder>();
    return control ? control->GetRaceParticipant() : nullptr;
}

IMapController* TrackTriggerRules::findMapController() {
    engine::SceneObject* holder = engine::Engine::current().find(IMapController::kObjectName);
    return holder ? holder->getComponent<IMapController>() : nullptr;
}

