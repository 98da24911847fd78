/*
 * Creates participants and keeps their lap counters and rocket numbering, while item use and the
 * boost effect are passed on to the race's controller. A participant owns neither its race nor its
 * car: calls to the controller do nothing when the race or controller is absent, and the
 * destructor tells the car to drop its link back. The lap methods are meant to run in the order
 * first lap, new laps, finish.
 */
#include "core/RaceParticipant.h"

#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceVehicle.h"

std::unique_ptr<RaceParticipant> RaceParticipant::GenerateNew(Race* race, Purpose purpose, int32_t ID,
                                                              AvailableVehicles selectedVehicle,
                                                              AvailabeMaterials selectedVehicleMaterial,
                                                              int32_t startPosition) {
    auto participant = std::make_unique<RaceParticipant>();
    participant->currentRace = race;
    participant->purpose = purpose;
    participant->ID = ID;
    participant->selectedVehicle = selectedVehicle;
    participant->selectedVehicleMaterial = selectedVehicleMaterial;
    participant->startPosition = startPosition;
    return participant;
}

std::unique_ptr<RaceParticipant> RaceParticipant::GenerateNew(Purpose purpose, int32_t ID) {
    auto participant = std::make_unique<RaceParticipant>();
    participant->purpose = purpose;
    participant->ID = ID;
    participant->startPosition = -1;
    return participant;
}

RaceParticipant::~RaceParticipant() {
    if (RaceVehicle* car = vehicle.getIfChecked()) car->ForgetRaceParticipant(*this);
}

float RaceParticipant::Speed() const { return vehicle != nullptr ? vehicle->GetForwardSpeed() : 0.0f; }

// Sets both counters to 1 outright instead of counting up, and leaves lapStartTime alone.
void RaceParticipant::EnterFirstLap() {
    largestVisitedSplineIndexOfLap = 0;
    lap_official = 1;
    lap_displayed = 1;
}

void RaceParticipant::EnterNewLap(int64_t time_ms) {
    lapStartTime = time_ms;
    largestVisitedSplineIndexOfLap = 0;
    ++lap_official;
    ++lap_displayed;
}

// Only the official count moves, so the display never shows a lap beyond the last. In a three-lap
// race both counters stand at 3 before the finish; afterwards the official one is 4 and the
// displayed one still 3.
void RaceParticipant::EnterFinish() {
    largestVisitedSplineIndexOfLap = 0;
    ++lap_official;
}

// The participant's ID keeps the names of different drivers apart: driver 2 produces "2_0", then
// "2_1". The counter is not reset on a new lap.
std::string RaceParticipant::GenerateNewRocketID() {
    std::string id = std::to_string(ID) + "_" + std::to_string(nextRocketID);
    ++nextRocketID;
    return id;
}

void RaceParticipant::UseItem() {
    if (currentRace != nullptr && currentRace->raceController != nullptr) currentRace->raceController->ActivateItem(*this);
}

void RaceParticipant::SetPostProcessingBoostEffect(bool on) {
    if (currentRace != nullptr && currentRace->raceController != nullptr) {
        currentRace->raceController->SetPostProcessingBoostEffect(on);
    }
}

RaceProgress RaceParticipant::GetCurrentRaceProgress() {
    return RaceProgress(this, lap_raceProgress, largestVisitedSplineIndexOfLap, currentBezierInterpolation);
}
