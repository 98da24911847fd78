/*
 * Replaces the tuning loaded at set-up with the model's test tuning and reads input like the
 * single race's car. Vehicle::SetupBasics calls Initialise after it has filled cameraOffset, so
 * that offset still comes from the standard tuning.
 */
#include "vehicles/PlayerControlTestDrive.h"

#include "vehicles/PlayerControlSingle.h"
#include "vehicles/VehicleAssets.h"

void PlayerControlTestDrive::Initialise() {
    const Specification test =
        VehicleAssets::LoadSpecification(VehicleAssets::AssetPath(internalName, kTestSpecificationName),
                                         "PlayerControlTestDrive: Vehicle Test Specification does not exist")
            .Unpack();
    specsOriginal = test;
    specsModified = test;
}

void PlayerControlTestDrive::FetchInput() { PlayerControlSingle::FetchPlayerInput(*this, true); }
