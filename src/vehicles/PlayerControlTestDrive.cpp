#include "vehicles/PlayerControlTestDrive.h"

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "vehicles/VehicleAssets.h"

void PlayerControlTestDrive::Initialise() {
    const Specification test =
        VehicleAssets::LoadSpecification(VehicleAssets::AssetPath(internalName, kTestSpecificationName),
                                         "PlayerControlTestDrive: Vehicle Test Specification does not exist")
            .Unpack();
    specsOriginal = test;
    specsModified = test;
}

void PlayerControlTestDrive::FetchInput() {
    VehicleInput::ReadInput(input, raceParticipant);
    RaceControllerHooks* controller = nullptr;
    if (raceParticipant != nullptr && raceParticipant->currentRace != nullptr)
        controller = raceParticipant->currentRace->raceController;
    if (controller == nullptr) return;
    if (input.hasToStartBoosting) controller->ActivateItem(*raceParticipant);
    if (input.agressivelyTryingToBoost) controller->AgressiveBoostingAsPlayer();
}
