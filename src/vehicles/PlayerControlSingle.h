// The local player's car in a single race: input from touch and tilt, buttons or keys.
#pragma once

#include "vehicles/VehicleBaseControl.h"

class PlayerControlSingle : public VehicleBaseControl {
public:
    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void Initialise() override {}
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::PlayerControlSingle; }
};
