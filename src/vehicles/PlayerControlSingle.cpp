// The local player's car in a single race: input once per frame, item requests to the race controller.
#include "vehicles/PlayerControlSingle.h"

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"

void PlayerControlSingle::FetchInput() {
    VehicleInput::ReadInput(input, raceParticipant);
    // Item requests go to the race controller; a race built without one (tests) ignores them.
    RaceControllerHooks* controller = nullptr;
    if (raceParticipant != nullptr && raceParticipant->currentRace != nullptr)
        controller = raceParticipant->currentRace->raceController;
    if (controller == nullptr) return;
    if (input.hasToStartBoosting) controller->ActivateItem(*raceParticipant);
    if (input.agressivelyTryingToBoost) controller->AgressiveBoostingAsPlayer();
}
