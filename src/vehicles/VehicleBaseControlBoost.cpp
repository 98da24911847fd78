// The racing car's boost upkeep: a boost lasts as long as the participant's fill.
#include "core/RaceParticipant.h"
#include "engine/core/Engine.h"
#include "vehicles/VehicleBaseControl.h"

void VehicleBaseControl::CheckIfBoostActive() {
    if (raceParticipant == nullptr) return;
    RaceParticipant& p = *raceParticipant;
    VehiclePhysicsState& s = physicsState;
    const bool wasActive = s.hasBoostActive;
    if (p.currentItemConsequenceOnMe != ItemConsequence::BOOST_SPEED) {
        if (wasActive && p.IsPlayer()) p.SetPostProcessingBoostEffect(false);
        s.hasBoostActive = false;
    } else if (p.currentBoostFillState > 0.01f) {
        // A full fill (1) lasts 2 s of race time.
        const engine::Time& time = engine::Engine::current().time();
        p.currentBoostFillState -= 0.5f * time.deltaTime() * time.timeScale;
        if (!wasActive && p.IsPlayer()) p.SetPostProcessingBoostEffect(true);
        s.hasBoostActive = true;
    } else {
        p.currentBoostFillState = 0.0f;
        if (wasActive && p.IsPlayer()) p.SetPostProcessingBoostEffect(false);
        s.hasBoostActive = false;
        p.currentItemConsequenceOnMe = ItemConsequence::NONE;
    }
}
