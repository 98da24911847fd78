// The earlier wheel-collider opponent: the wheel-collider test car with the earlier sensor and
// ideal-line analysis run every physics step. It only reports what the analysis wants (logged
// for participant 0) and is driven by the keys like its twin.
#pragma once

#include <cstdint>
#include <memory>

class BezierCurve;

#include "prototypes/DemoCarControlWheelCollider.h"
#include "prototypes/IdealLineAnalysis.h"
#include "prototypes/SensorAnalysis.h"
#include "prototypes/DEPRECATEDVehicle.h"

class SinglePlayerEnemyWheelCollider : public DemoCarControlWheelCollider {
public:
    SinglePlayerEnemyWheelCollider();

    float MaxSpeed = 30.0f;  // m/s
    int ParticipantID = -1;
    int LastKnownSegment = -1;
    int64_t lastCrashTime = -1;  // Clock ms of the last contact

    void setDownforce(float factor) override;
    float GetSpeed() const;
    void SetMaxSpeed(float speed) { MaxSpeed = speed; }
    // The ray straight down from just above the car's pivot meets ground within 0.25 m.
    bool IsGrounded2() const;
    // Drives by setting the body's velocity (test tool, no caller in the scenes).
    void SimpleSteering(float currentSpeed, float angle, bool kiSteeering);
    // The opponent form of the track-border aversion, the closing term weakened while the gap shrinks.
    static float CalcAversionGegner(const KIOpponentDetectionResult& result, float mySpeed);
    float GetDesire_Radar() const { return 0.0f; }
    void WriteDebugText() {}

    // The line the ideal-line analysis measures against (unset: it reports an error result).
    void SetIdealLine(const BezierCurve* line);
    IdealLineAnalysis* idealLineAnalysis() { return idealLine_.get(); }
    SensorAnalysis* sensorAnalysis() { return sensors_.get(); }
    const Vehicle01* vehicle() const { return vehicle_.get(); }
    const SensorAnalysis::SensorAnalysisResult& lastSensorResult() const { return lastSensors_; }
    const IdealLineAnalysis::IdealLineAnalysisResult& lastIdealLineResult() const { return lastIdealLine_; }

    void onCreate() override;
    void onFixedStep() override;
    void onContactBegin(const engine::Collision& collision) override;

private:
    const BezierCurve* line_ = nullptr;
    std::unique_ptr<Vehicle01> vehicle_;
    std::unique_ptr<IdealLineAnalysis> idealLine_;
    std::unique_ptr<SensorAnalysis> sensors_;
    SensorAnalysis::SensorAnalysisResult lastSensors_;
    IdealLineAnalysis::IdealLineAnalysisResult lastIdealLine_;
};
