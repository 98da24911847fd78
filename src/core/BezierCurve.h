// An ideal line: a closed ring of cubic Bezier segments read from a track's ideal-line file, with
// the searches that place a car on it and the arc-length queries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BezierKnot.h"
#include "core/BezierSpline.h"

class BezierCurve {
public:
    // A neighbour-search answer: the segment and the smallest squared probe distance (m^2).
    struct SplineSearchResult {
        BezierSpline* spline = nullptr;
        float sqrDistance = 0.0f;
    };

    BezierCurve() = default;
    BezierCurve(const BezierCurve&) = delete;
    BezierCurve& operator=(const BezierCurve&) = delete;

    std::vector<std::unique_ptr<BezierKnot>> knots;      // file order
    std::vector<std::unique_ptr<BezierSpline>> splines;  // segment i runs from knot i to knot i + 1

    const std::vector<std::unique_ptr<BezierSpline>>& Splines() const { return splines; }

    // Loads the text resource at filePath (no extension) and builds the ring; `origin` is added to
    // every knot. Throws IdealLineError naming the resource (and the line, for a bad line) when the
    // resource is missing or malformed, or the ring has fewer than 2 knots.
    static std::unique_ptr<BezierCurve> GenerateFromFile(std::string_view filePath, const glm::vec3& origin,
                                                         int subdivisionLevel, int subdivisionLevelAtReducedResolution,
                                                         bool draw);
    // The same from the file's text; `sourceName` names it in errors.
    static std::unique_ptr<BezierCurve> GenerateFromText(std::string_view text, std::string_view sourceName,
                                                         const glm::vec3& origin, int subdivisionLevel,
                                                         int subdivisionLevelAtReducedResolution, bool draw);

    // The segment whose reduced samples come nearest (3D); the earlier one on ties. Null without segments.
    BezierSpline* FindClosestSpline_ByCheckingAllSplines(const glm::vec3& position) const;
    // Compares four probes beside the current segment and its two neighbours; none without a current segment.
    std::optional<SplineSearchResult> FindClosestSpline_ByLookingNextToCurrentSpline(
        const glm::vec3& position, BezierSpline* currentKnownClosestSpline) const;

    int32_t GetSplineCount() const { return static_cast<int32_t>(splines.size()); }
    float EstimateLength() const;  // metres
    // Throws IdealLineError for a negative distance or one not below the line's length.
    glm::vec3 GetPointOnCurveAtDistanceFromStart(float distance) const;
    // Metres forward along the line from the start position's place to the target's.
    float EstimateLengthBetweenPositions(const glm::vec3& startPosition, const glm::vec3& targetPosition) const;
    BezierKnot* GetKnotByIndex(int32_t index) const;
    BezierKnot* GetFirstBezierPoint() const;
    BezierSpline* GetSplineByKnot1Index(int32_t index) const;
};
