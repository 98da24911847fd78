// The player's car in a test drive: driven like the single race's car, but tuned from the model's
// test tuning ("Specification Test 01") instead of its standard one.
#pragma once

#include "vehicles/VehicleBaseControl.h"

class PlayerControlTestDrive : public VehicleBaseControl {
public:
    static constexpr const char* kTestSpecificationName = "Specification Test 01";

    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    // Replaces both tuning copies by the test tuning; the set-up then takes the mass from it.
    void Initialise() override;
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::PlayerControlTestDrive; }
};
