// The rule-based test driver: once per rendered frame it mixes the race's route checkpoints, the
// ideal line (KI_IdealLine) and its wall radar (SensorAnalyser) into steering, full throttle and
// drift, recovers by itself when stuck and switches between two route options.
#pragma once

#include <cstdint>
#include <optional>

#include "prototypes/KI_IdealLine.h"
#include "prototypes/SensorAnalyser.h"
#include "testbench/DevReportExtras.h"
#include "vehicles/VehicleBaseControl.h"

class KI_Checkpoint;
class Race;

class Test_KI : public VehicleBaseControl, public DevReportExtras {
public:
    float bias_checkpointPos = 0.0f, bias_checkpointRot = 0.0f;
    float bias_distance = 0.0f, bias_normals = 0.0f, bias_curvature = 0.0f;
    int32_t checkpointProgess = -1;
    int32_t nextCheckpointOption = 0, prevCheckpointOption = 0;
    bool hasCheckpointOptions = false;
    SensorAnalyser sensorAnalyser;
    int64_t timeOfGettingStuck = -1;  // Clock ms
    int64_t timeOfChaningPath = -1;   // Clock ms
    bool stuck = false;
    float nextBiasUpdateWaitTime = 1.0f;  // seconds

    // Counts for the dev report.
    int stuckPhases = 0;
    int routeSwitches = 0;

    void ReCalcInertiaTensor() override;
    void Initialise() override;
    void RunUpdate() override;
    void FetchInput() override;
    ControlClass GetControlClass() const override { return ControlClass::Test_KI; }

    void CalcKI();
    void SetInputKi(float acceleration, float turn, int drift);
    void UpdateBiases();
    // -1 when the car could not slow to the checkpoint's maxSpeed before its target, else 0.
    float Desire_Breakpoint(const KI_Checkpoint& checkpoint) const;
    void CheckForBoostItems();

    // One frame of the driver with the analysers' results given (CalcKI's steps 3 to 6).
    void Drive(const KI_Checkpoint& next, const KI_Checkpoint& prev, const KI_IdealLine::Result& line,
               const SensorAnalyser::Desires& radar, int64_t now);

    // The route a switch would take from currentOption (1 from 0, else 0), when both the next
    // index and the last counted one hold it; none otherwise.
    static std::optional<int32_t> RouteSwitchOption(const Race& race, int32_t progress, int32_t nextIndex,
                                                    int32_t currentOption);

    void AppendDevReport(std::vector<std::pair<std::string, std::string>>& pairs) const override;

private:
    engine::Task BiasUpdates();
    bool reportedNonFinite_ = false;
};
