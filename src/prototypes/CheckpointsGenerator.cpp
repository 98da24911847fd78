/*
 * Walks an ideal line to produce checkpoints and turns checkpoints into text lines. The walk keeps
 * a probe point and a current segment: each step estimates where the probe lies on the segment,
 * moves on past finished segments, takes the point and direction there and sets the probe ahead
 * for the next step. The segment index only grows, so the walk ends when the last segment is
 * passed or the step bound is exceeded.
 */
#include "prototypes/CheckpointsGenerator.h"

#include <charconv>
#include <cmath>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "engine/core/Log.h"
#include "engine/render/DebugDraw.h"

namespace {

constexpr float kDrawTime_s = 1000.0f;
constexpr float kEndOfSegment = 0.999f;
const glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};

void appendFloat(std::string& out, float value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the append must stop at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

}  // namespace

RouteOption CheckpointsGenerator::Generate(const BezierCurve& curve, int distanceBetweenPoints, bool draw) {
    if (distanceBetweenPoints <= 0)
        throw CheckpointsGeneratorError("the distance between generated checkpoints must be 1 or more, not " +
                                        std::to_string(distanceBetweenPoints));
    const auto& splines = curve.Splines();
    if (splines.empty() || splines.front()->SubPoints.empty())
        throw CheckpointsGeneratorError("the ideal line has no segments to walk");
    RouteOption out;
    size_t current = 0;
    glm::vec3 probe = splines.front()->SubPoints.front();
    if (draw) engine::DebugDraw::ray(probe, {0.0f, 40.0f, 0.0f}, kWhite, kDrawTime_s);
    // An estimated length of 50 m gives 50 * 4 + 100 = 300 as the highest step number; the added
    // 100 leaves room on very short lines.
    const long bound = static_cast<long>(std::ceil(curve.EstimateLength() * kStepsPerMetreBound)) + 100;
    for (long k = 0;; ++k) {
        if (k > bound) {
            // Not thrown: the checkpoints found so far are still returned.
            engine::Log::error("CheckpointsGenerator: the walk did not reach the line's end within {} steps; "
                               "{} checkpoints so far",
                               bound, out.size());
            break;
        }
        float t = splines[current]->EstimateInterpolationValue(probe);
        bool passedAll = false;
        // A loop, because the probe may already lie past the end of several short segments; each
        // one is measured with the same probe.
        while (t >= kEndOfSegment) {
            if (++current >= splines.size()) {
                passedAll = true;
                break;
            }
            t = splines[current]->EstimateInterpolationValue(probe);
        }
        if (passedAll) break;
        const BezierSpline& spline = *splines[current];
        const glm::vec3 point = BezierSpline::GetPointAtInterpolationValue(t, spline);
        const glm::vec3 direction = BezierSpline::EstimateNormal(t, spline);
        // On a bend this leaves the curve along its tangent; the next step's estimate brings the
        // point back onto the line, so the offset does not build up.
        probe = point + direction;
        if (draw) {
            engine::DebugDraw::ray(point, direction, kYellow, kDrawTime_s);
            engine::DebugDraw::ray(point, {0.0f, 20.0f, 0.0f}, kWhite, kDrawTime_s);
        }
        // Step 0 qualifies, so the first point walked becomes a checkpoint. With a distance of 5,
        // steps 0, 5 and 10 become checkpoints 0, 1 and 2, as the list's size is read before the
        // new entry is added.
        if (k % distanceBetweenPoints == 0) {
            out.emplace_back(point, direction, false, true, false, false, static_cast<int32_t>(out.size()));
            if (draw) engine::DebugDraw::ray(point, {0.0f, 20.0f, 0.0f}, kMagenta, kDrawTime_s);
        }
    }
    if (draw && !out.empty()) engine::DebugDraw::ray(out.back().position, {0.0f, 40.0f, 0.0f}, kWhite, kDrawTime_s);
    return out;
}

std::string CheckpointsGenerator::CsvLines(const RouteOption& checkpoints) {
    // "x; y; z;" then "nx;ny;nz": the position's fields are followed by a space, the normal's not.
    static constexpr const char* kAfter[6] = {"; ", "; ", ";", ";", ";", "\n"};
    std::string out;
    for (const KiCheckpoint& c : checkpoints) {
        const float values[6] = {c.position.x, c.position.y, c.position.z, c.normal.x, c.normal.y, c.normal.z};
        for (int i = 0; i < 6; ++i) {
            appendFloat(out, values[i]);
            out += kAfter[i];
        }
    }
    return out;
}
