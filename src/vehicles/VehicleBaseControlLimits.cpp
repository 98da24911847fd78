// The racing car's limits refresh: what it reads from its participant and race.
#include <typeinfo>

#include "core/MultiplayerRace.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleTools.h"

void VehicleBaseControl::UpdateCurrentlyUsedSpecifications() {
    // A car without a participant (showroom, test benches) races nobody: no boost, no catch-up pull.
    ItemConsequence boost = ItemConsequence::NONE;
    bool catchingUpEnabled = true;
    float relativeRanking = 0.0f;
    int32_t rank = 1;
    bool isMultiplayer = false;
    bool isPlayer = false;
    if (const RaceParticipant* p = raceParticipant) {
        boost = p->currentItemConsequenceOnMe;
        relativeRanking = p->currentRelativeRank;
        rank = p->currentRank;
        isPlayer = p->IsPlayer();
        if (const Race* race = p->currentRace) {
            catchingUpEnabled = race->catchingUpEnabled;
            // Only a real two-phone race halves catch-up; the same-phone test races count as single.
            isMultiplayer = typeid(*race) == typeid(MultiplayerRace);
        }
    }
    const Specification original = specsOriginal;
    specsModified.maxSpeedForward =
        VehicleTools::GetMaxSpeedForward(physicsState, original, boost, relativeRanking, rank, catchingUpEnabled,
                                         catchUpScaling, isMultiplayer, isPlayer);
    specsModified.maxAccelerationForceForward =
        VehicleTools::GetMaxAccelerationForward(physicsState, original, boost, relativeRanking, rank,
                                                catchingUpEnabled, catchUpScaling, isMultiplayer, isPlayer);
    specsModified.maxBrakingForce =
        VehicleTools::GetMaxBrakingForce(physicsState, original, boost, relativeRanking, rank, catchingUpEnabled,
                                         catchUpScaling, isMultiplayer, isPlayer);
}
