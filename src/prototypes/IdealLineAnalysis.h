// The earlier sensor driver's view of the ideal line: where the car is on it and how the line
// bends, for a car that finds its own place on a given line, plus whether the next knot's
// target speed asks for braking now.
#pragma once

#include <cstdint>

namespace engine {
class RigidBody;
class Transform;
}  // namespace engine
class BezierCurve;
class BezierSpline;
class DEPRECATEDVehicle;

class IdealLineAnalysis {
public:
    static constexpr float kTrackWidth_m = 22.0f;

    struct IdealLineAnalysisResult {
        float desire_Track_Curvature = 0.0f;
        float desire_Track_Distance = 0.0f;
        float desire_Track_Normal = 0.0f;
        float desire_Brake_NextBrakePoint = 0.0f;
        bool error = false;
    };

    IdealLineAnalysis(engine::RigidBody* rigidbody, const DEPRECATEDVehicle* vehicle);

    void SetIdealCurve(const BezierCurve* idealLine) { idealCurve = idealLine; }
    IdealLineAnalysisResult Analyse(const engine::Transform& currentTransform);
    // 1 when the car at currentSpeed (m/s) needs more than 0.1 m to slow to the segment end's target.
    static float GetDesire_Brake_NextBrakePoint(const BezierSpline& currentSpline, float currentSpeed);

    float lastKnownInterpolation = 0.0f;
    int32_t lastKnownSplineIndex = -1;
    engine::RigidBody* rigidbody;
    const DEPRECATEDVehicle* vehicle;
    const BezierCurve* idealCurve = nullptr;
};
