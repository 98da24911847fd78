// The local player's car in a single race: input from touch and tilt, buttons or keys.
#pragma once

#include "vehicles/VehicleBaseControl.h"

class PlayerControlSingle : public VehicleBaseControl {
public:
    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void Initialise() override {}
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::PlayerControlSingle; }

    // The local player's input into a car's record, and its item requests to the race controller
    // (the aggressive-boost notice too when asked); shared by the player controls.
    static void FetchPlayerInput(Vehicle& car, bool reportAgressiveBoosting);
};
