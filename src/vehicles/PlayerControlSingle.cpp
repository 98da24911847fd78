// The local player's car in a single race: input once per frame, item requests to the race controller.
#include "vehicles/PlayerControlSingle.h"

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"

void PlayerControlSingle::FetchInput() { FetchPlayerInput(*this, true); }

void PlayerControlSingle::FetchPlayerInput(Vehicle& car, bool reportAgressiveBoosting) {
    VehicleInput::ReadInput(car.input, car.raceParticipant);
    // Item requests go to the race controller; a race built without one (tests) ignores them.
    RaceControllerHooks* controller = nullptr;
    if (car.raceParticipant != nullptr && car.raceParticipant->currentRace != nullptr)
        controller = car.raceParticipant->currentRace->raceController;
    if (controller == nullptr) return;
    if (car.input.hasToStartBoosting) controller->ActivateItem(*car.raceParticipant);
    if (reportAgressiveBoosting && car.input.agressivelyTryingToBoost) controller->AgressiveBoostingAsPlayer();
}
