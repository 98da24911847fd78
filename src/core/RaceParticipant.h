// One driver of one race: the rule state (checkpoints, laps, finishing time, item held), the link
// to its car and its place on the ideal line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "core/RaceParticipantPurpose.h"
#include "core/RaceParticipantState.h"
#include "core/RaceProgress.h"
#include "core/RaceVehicleRef.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"
#include "vehicles/ItemConsequence.h"
#include "vehicles/ItemType.h"

class BezierCurve;
class BezierSpline;
class Race;

class RaceParticipant {
public:
    RaceParticipant() = default;
    // Tells its car, which points back at it, that it is gone.
    ~RaceParticipant();
    RaceParticipant(const RaceParticipant&) = delete;
    RaceParticipant& operator=(const RaceParticipant&) = delete;

    using Purpose = RaceParticipantPurpose;
    using State = RaceParticipantState;

    // A car's candidate place on one route option.
    struct BezierSearchResult {
        BezierSpline* spline = nullptr;
        float interpolationValue = 0.0f;
        float sqrDistance = 0.0f;  // m^2
    };

    static std::unique_ptr<RaceParticipant> GenerateNew(Race* race, Purpose purpose, int32_t ID,
                                                        AvailableVehicles selectedVehicle,
                                                        AvailabeMaterials selectedVehicleMaterial,
                                                        int32_t startPosition);
    // Without race, car or paint; start position -1.
    static std::unique_ptr<RaceParticipant> GenerateNew(Purpose purpose, int32_t ID);

    bool IsPlayer() const { return isPlayerPurpose(purpose); }
    // Forward speed of the car, m/s; 0 without a car.
    float Speed() const;

    void EnterFirstLap();
    void EnterNewLap(int64_t time_ms);
    void EnterFinish();
    // "<ID>_<n>" with n counting this participant's rockets from 0.
    std::string GenerateNewRocketID();
    void UseItem();
    void SetPostProcessingBoostEffect(bool on);

    // (lap_raceProgress, largestVisitedSplineIndexOfLap, currentBezierInterpolation), no search.
    RaceProgress GetCurrentRaceProgress();
    // Places the car on the ideal line again; none without race, line or car.
    std::optional<RaceProgress> UpdateCurrentRaceProgress();
    // False when the car points more than 120 degrees away from the line's direction.
    bool IsDrivingInRightDirection() const;

    State raceState = State::NONE;
    ItemType currentItemReadyForUse = ItemType::NONE;
    ItemConsequence currentItemConsequenceOnMe = ItemConsequence::NONE;
    float currentBoostFillState = 0.0f;  // 0..1
    RaceVehicleRef vehicle;              // not owned; null once the car is gone
    bool buttonInputLeft = false;
    bool buttonInputRight = false;
    bool buttonInputBrake = false;
    bool buttonInputDrift = false;
    bool buttonInputItem = false;
    int32_t ID = 0;
    Purpose purpose = Purpose::NONE;
    AvailableVehicles selectedVehicle = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials selectedVehicleMaterial = AvailabeMaterials::RED;
    int32_t currentRank = 0;           // 1 = leading; 0 before the first ranking
    float currentRelativeRank = 0.0f;  // -1 last .. 1 leading, smoothed
    Race* currentRace = nullptr;
    int32_t checkPointProgress = 0;
    int32_t startPosition = -1;
    int32_t lap_official = 0;
    int32_t lap_raceProgress = 1;
    int32_t lap_displayed = 1;
    int64_t raceTime = 0;     // ms from the race's start
    int64_t lapStartTime = 0;  // Clock::Now ms
    int32_t largestVisitedSplineIndexOfLap = 0;
    BezierSpline* currentBezierSpline = nullptr;
    float currentBezierInterpolation = 0.0f;
    int32_t currentBezierCurveOption = 0;
    int32_t nextRocketID = 0;

private:
    BezierSearchResult searchOn(const BezierCurve& curve, BezierSpline* startFrom, const glm::vec3& position) const;
};
