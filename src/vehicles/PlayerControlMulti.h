// The local player's car in a two-player race: driven like the single race's car, it reports its
// state to the other phone on every second rendered frame (key DRIVING_INFO_2), stamped with the
// race id the race controller hands out (-1 until then, which the other phone drops).
#pragma once

#include <cstdint>

#include "core/RaceIdHolder.h"
#include "multiplayer/DrivingInfo02.h"
#include "vehicles/VehicleBaseControl.h"

class PlayerControlMulti : public VehicleBaseControl, public RaceIdHolder {
public:
    int32_t raceID = -1;
    int32_t msgNr = 0;  // number of the next report

    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void Initialise() override {}
    void RunUpdate() override;
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::PlayerControlMulti; }
    void SetRaceID(int32_t id) override { raceID = id; }

    // This frame's report, as sent.
    MessageStructs::DrivingInfo02 MakeDrivingInfo() const;
    void SendDrivingInfo();
};
