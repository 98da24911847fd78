// One cubic segment of an ideal line, from a knot to the next, with its sampled polyline and the
// geometry queries the race progress, the respawn pose and the homing rocket ask of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class BezierCurve;
class BezierKnot;

class BezierSpline {
public:
    BezierCurve* Curve = nullptr;
    int32_t Index = -1;  // the start knot's index once set
    BezierKnot* StartKnot = nullptr;
    BezierKnot* EndKnot = nullptr;
    BezierSpline* NextSpline = nullptr;
    BezierSpline* PrevSpline = nullptr;
    std::vector<glm::vec3> SubPoints;                   // samples, both knot centres included
    std::vector<glm::vec3> SubPointsReducedResolution;  // coarser samples for the full search
    std::vector<float> SubDistances;                    // metres between consecutive SubPoints
    float totalLengthOfSpline = 0.0f;                   // metres, sum of SubDistances
    // A sphere holding every reduced sample (kept by Subdivide), so a full search can pass over
    // segments that cannot hold the nearest one.
    glm::vec3 reducedCentre{0.0f};
    float reducedRadius = 0.0f;

    // A segment sampled only at its two knot centres (Subdivide replaces that).
    static std::unique_ptr<BezierSpline> GenerateFromKnots(BezierCurve* curve, BezierKnot* startKnot,
                                                           BezierKnot* endKnot, int32_t index);

    // Resamples at t = i / (n + 1) and i / (m + 1) between the knot centres; negative counts act as 0.
    void Subdivide(int howManySubpoints, int howManySubpointsAtReducedResolution);

    // The cubic Bezier point at t (not clamped).
    static glm::vec3 GetPointAtInterpolationValue(float t, const BezierSpline& spline);

    // Parameter 0..1 of the point of this segment nearest to a position, measured in the
    // horizontal plane along the sampled polyline.
    float EstimateInterpolationValue(const glm::vec3& position, bool drawItOnSpline = false) const;

    // Unit direction of travel at t; the zero vector where the line does not move.
    static glm::vec3 EstimateNormal(float t, const BezierSpline& spline);

    // Signed horizontal curvature at t, -1..1; 0 on a straight or where the line does not move sideways.
    static float EstimateCurvature(float t, const BezierSpline& spline);

    // Vertical rays along the segment: 4 m in colorKnots at the start knot, 2 m elsewhere.
    void DrawForDebug(const glm::vec4& colorKnots, const glm::vec4& colorBetweenKnots, float displayTimeSeconds) const;
};
