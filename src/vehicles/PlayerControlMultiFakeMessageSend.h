// The player's car in a one-phone imitation of a two-phone race: driven like the single race's car,
// it also builds the driving record a real sender would send each rendered frame and hands it to
// the race controller, which passes it back after a random delay to a remote car on this phone.
#pragma once

#include <cstdint>
#include <optional>

#include "multiplayer/DrivingInfo02.h"
#include "vehicles/VehicleBaseControl.h"

class PlayerControlMultiFakeMessageSend : public VehicleBaseControl {
public:
    int64_t minTimeDelay = 50;   // ms
    int64_t maxTimeDelay = 150;  // ms
    int32_t msgNr = 0;           // number of the next driving record

    void ReCalcInertiaTensor() override { ApplyRacingInertia(); }
    void Initialise() override {}
    void RunUpdate() override;
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::PlayerControlMultiFakeMessageSend; }

    // Builds this frame's record and hands it on when the car races under a race controller.
    void SendDrivingInfo();
    // The record of the last call and its drawn delay (ms), for tests and the dev report.
    const std::optional<MessageStructs::DrivingInfo02>& LastRecord() const { return lastRecord_; }
    int64_t LastDelay() const { return lastDelay_ms_; }
    int64_t HandedOn() const { return handedOn_; }
    int64_t Dropped() const { return dropped_; }

private:
    std::optional<MessageStructs::DrivingInfo02> lastRecord_;
    int64_t lastDelay_ms_ = 0;
    int64_t handedOn_ = 0;
    int64_t dropped_ = 0;
};
