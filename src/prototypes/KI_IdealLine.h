// How far and at what heading a car is from its race's ideal line, and how the line bends just
// ahead: the ideal-line desires of the rule-based driver.
#pragma once

#include <glm/vec3.hpp>

class BezierSpline;
class VehicleBaseControl;

class KI_IdealLine {
public:
    static constexpr float kTrackWidth_m = 40.0f;

    struct Result {
        float desire_Track_Curvature = 0.0f;
        float desire_Track_Distance = 0.0f;
        float desire_Track_Normal = 0.0f;
        bool hadError = false;
    };

    // An error result (all 0) without car, body, participant, race, ideal line of its option or current spline.
    static Result Analyse(const VehicleBaseControl& car);
    // Signed curvature a little ahead (t + 0.03, on the next segment past its end).
    static float CalculateDesire_Curvature(const BezierSpline& currentSpline, float interpolation);
    // -1..1: the horizontal distance from the line over (width - 4) / 2, negative right of its direction.
    static float CalculateDesire_Distance(const BezierSpline& spline, float progress, const glm::vec3& normalTrack,
                                          const glm::vec3& carPosition, float trackWidth);
    // The horizontal angle between car and line over 90, negative when the line heads to the car's left.
    static float CalculateDesire_Normals(const glm::vec3& currentNormalCar, const glm::vec3& currentNormalTrack);
};
