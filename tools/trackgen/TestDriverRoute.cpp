/*
 * Places stations at even driven distances round the lap and makes one checkpoint per racing-line
 * option at each, then turns them into trigger nodes with a target child. Speed comes from the
 * road's curvature first, and the design's stretches then override it along with the steering
 * weights. Whether a station has two options is worked out for the whole lap beforehand, because
 * each station also looks at the next one. The template step only converts: it moves the aim from
 * world coordinates into the trigger's own frame.
 */
#include "trackgen/TestDriverRoute.h"

#include <algorithm>
#include <cmath>

#include "trackgen/DrivingLines.h"
#include "trackgen/NumberFormat.h"

namespace trackgen {
namespace {

constexpr float kTriggerHeight_m = 8.0f;
// Deep enough that a car at 45 m/s (0.9 m per physics step) cannot step over it.
constexpr float kTriggerDepth_m = 3.0f;
// Where option 1 runs closer than this to option 0 the two lines count as one.
constexpr float kSameLine_m = 0.3f;
constexpr float kAimLift_m = 0.5f;

// Drops the height and normalises the rest. A vector with no horizontal part gives +z, which
// avoids a division by zero.
glm::vec3 horizontal(glm::vec3 v) {
    v.y = 0.0f;
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

// Callers pass distances a little before the start line or past the end of the lap, so normalS has
// to accept values outside one lap.
glm::vec3 linePoint(const RoadModel& road, int direction, int option, double driven) {
    const double s = normalS(road, direction, driven);
    return road.frameAt(s).at(racingLineLateral(road, direction, option, s), kAimLift_m);
}

bool twoOptionsAt(const RoadModel& road, int direction, double driven) {
    const double s = normalS(road, direction, driven);
    return std::abs(racingLineLateral(road, direction, 1, s) - racingLineLateral(road, direction, 0, s)) > kSameLine_m;
}

// Later stretches win where several overlap, and both ends of a stretch belong to it. The weights
// are replaced as a set, while the speed changes only if the stretch names one: after a stretch
// with 20 m/s, an overlapping one without a speed keeps the 20 but brings its own weights.
void applyStretches(const TrackDesign& design, int direction, double lapFraction, TestDriverCheckpoint& c) {
    const double u = lapFraction;
    for (const auto& stretch : design.testDriver.stretches) {
        if (stretch.direction != direction || u < stretch.from || u > stretch.to) continue;
        if (stretch.maxSpeed_ms) c.maxSpeed_ms = *stretch.maxSpeed_ms;
        c.biasStrength = stretch.biasStrength;
        c.strengthTarget = stretch.strengthTarget;
        c.strengthIdealLine = stretch.strengthIdealLine;
        c.strengthRadar = stretch.strengthRadar;
        c.driftMultiplier = stretch.driftMultiplier;
    }
}

}  // namespace

std::vector<TestDriverCheckpoint> testDriverCheckpoints(const RoadModel& road, int direction) {
    const TrackDesign& design = road.design();
    // Rounding to a whole number keeps the gaps equal all round, including the one back to the
    // start. 1010 m at a spacing of 20 m gives 51 stations 19.8 m apart.
    const int count = std::max(8, static_cast<int>(std::lround(road.length() / design.testDriver.spacing_m)));
    const auto drivenAt = [&](int k) { return road.length() * k / count; };
    // Filled before the main loop because station k needs the answer for k + 1, and the last
    // station needs the one for station 0.
    std::vector<bool> two(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) two[static_cast<size_t>(k)] = twoOptionsAt(road, direction, drivenAt(k));

    std::vector<TestDriverCheckpoint> out;
    for (int k = 0; k < count; ++k) {
        const double driven = drivenAt(k);
        const DrivingFrame frame = drivingFrame(road, direction, driven);
        // A driver keeps its option through a detour; it may (and, where the next index has one
        // option only, must) take a new one everywhere else, or it would aim at a missing option.
        const bool keepOption = two[static_cast<size_t>(k)] && two[static_cast<size_t>((k + 1) % count)];
        for (int option = 0; option < (two[static_cast<size_t>(k)] ? kOptions : 1); ++option) {
            TestDriverCheckpoint c;
            c.index = k;
            c.option = option;
            c.roadS = frame.road.s;
            c.position = frame.road.at(0.0f);
            c.forward = frame.forward;
            c.aim = linePoint(road, direction, option, driven);
            // The direction of the line is taken from two points 4 m apart on it, so it follows
            // the option's own curve and not the road's.
            c.aimForward = horizontal(linePoint(road, direction, option, driven + 2.0) -
                                      linePoint(road, direction, option, driven - 2.0));
            c.changeOptionAllowedHere = !keepOption;
            // The curvature speed has to be set before applyStretches, which may replace it.
            c.maxSpeed_ms = static_cast<float>(targetSpeed(road.smoothCurvatureAt(frame.road.s)));
            // Stretches are matched by the position along the centre line as designed, not by the
            // driven distance, in both directions.
            applyStretches(design, direction, frame.road.s / road.length(), c);
            out.push_back(c);
        }
    }
    return out;
}

Json testDriverRouteTemplate(const RoadModel& road, int direction) {
    const TrackDesign& design = road.design();
    Json root = node("KICheckpoints_Direction" + std::to_string(direction));
    root["children"] = Json::array();
    for (const auto& c : testDriverCheckpoints(road, direction)) {
        Json trigger = node("KI_Checkpoint_" + std::to_string(c.index) + "_" + std::to_string(c.option));
        trigger["tag"] = "KI_Checkpoint";
        trigger["layer"] = "Ignore Raycast";
        setPosition(trigger, c.position);
        const float yaw = yawOf(c.forward);
        setYaw(trigger, yaw);
        // The box spans the road and both shoulders: a 12 m road with 6 m shoulders gives 24 m.
        const float span = road.frameAt(c.roadS).width_m + 2.0f * design.shoulderWidth_m;
        // The centre sits 3 m up, so the 8 m box reaches from 1 m below the road to 7 m above and
        // still catches a car in a dip or a hop.
        addComponent(trigger, boxTrigger({span, kTriggerHeight_m, kTriggerDepth_m}, {0.0f, kTriggerHeight_m * 0.5f - 1.0f, 0.0f}));
        addComponent(trigger, {{"type", "KI_Checkpoint"},
                               {"changeOptionAllowedHere", c.changeOptionAllowedHere},
                               {"maxSpeed", rounded(c.maxSpeed_ms, 2)},
                               {"biasStrength", rounded(c.biasStrength, 3)},
                               {"strengthTarget", rounded(c.strengthTarget, 3)},
                               {"strengthIdealLine", rounded(c.strengthIdealLine, 3)},
                               {"strengthRadar", rounded(c.strengthRadar, 3)},
                               {"driftMultiplier", rounded(c.driftMultiplier, 3)}});
        // The target's pose in the trigger's frame (x right, z along the road).
        const glm::vec3 right(c.forward.z, 0.0f, -c.forward.x);
        // For a trigger facing +x, right is -z: an offset of (3, 0.5, -2) becomes 2 m to the
        // right, 0.5 m up and 3 m ahead.
        const glm::vec3 offset = c.aim - c.position;
        Json target = node("Target");
        setPosition(target, {glm::dot(offset, right), offset.y, glm::dot(offset, c.forward)});
        // The target is a child, so its yaw is relative to the trigger. A target at 10 degrees in
        // a trigger at 350 gives -340, which becomes 20.
        float localYaw = yawOf(c.aimForward) - yaw;
        if (localYaw < 0.0f) localYaw += 360.0f;
        setYaw(target, localYaw);
        addChild(trigger, std::move(target));
        addChild(root, std::move(trigger));
    }
    return root;
}

}  // namespace trackgen
