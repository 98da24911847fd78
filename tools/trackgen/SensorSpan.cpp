#include "trackgen/SensorSpan.h"

#include <algorithm>
#include <cmath>

namespace trackgen {
namespace {

constexpr float kStep_m = 1.0f;
constexpr float kBelowGround_m = 1.0f;  // a car's body sits above the ground; the wheels may dip into it
constexpr float kAboveGround_m = 7.0f;  // a car in the air over a crest still passes through

// Arc distance between two points of the closed centre line.
double arcDistance(const RoadModel& road, double a, double b) {
    const double d = std::fmod(std::abs(a - b), road.length());
    return std::min(d, road.length() - d);
}

// Whether a point beside the road at `lateral_m` may still belong to this sensor: the nearest
// road is this sensor's own section, and every other part of the track keeps its distance.
bool ownGround(const RoadModel& road, const DrivingFrame& frame, float lateral_m, glm::vec2 xz) {
    const TrackDesign& d = road.design();
    if (arcDistance(road, road.project(xz).s, frame.road.s) > 40.0) return false;
    const double near = std::abs(lateral_m) + 60.0;  // sections closer than this along the lap are the sensor's own
    for (const RoadFrame& other : road.sections()) {
        if (arcDistance(road, other.s, frame.road.s) <= near) continue;
        const float keep = other.width_m * 0.5f + d.shoulderWidth_m + kSensorClearance_m;
        if (glm::distance(glm::vec2(other.centre.x, other.centre.z), xz) < keep) return false;
    }
    return true;
}

}  // namespace

SensorSpan sensorSpan(const RoadModel& road, const Terrain& terrain, const DrivingFrame& frame) {
    const TrackDesign& d = road.design();
    const float base = frame.road.width_m * 0.5f + d.shoulderWidth_m;  // road and shoulders, always covered
    const glm::vec3 centre = frame.at(0.0f);
    const glm::vec2 low = terrain.minCorner(), high = terrain.maxCorner();
    SensorSpan span{base, base, -kBelowGround_m, kAboveGround_m};
    const auto reach = [&](float side) {
        float covered = base;
        for (float lateral = frame.road.width_m * 0.5f; lateral <= base + kSensorReachBeyondShoulder_m + 1e-3f;
             lateral += kStep_m) {
            const glm::vec3 p = frame.at(side * lateral);
            const glm::vec2 xz(p.x, p.z);
            const bool inside = xz.x >= low.x && xz.y >= low.y && xz.x <= high.x && xz.y <= high.y;
            if (lateral > base && (!inside || !ownGround(road, frame, side * lateral, xz))) break;
            covered = std::max(covered, lateral);
            if (!inside) continue;
            const float ground = terrain.heightAt(xz) - centre.y;
            span.bottom_m = std::min(span.bottom_m, ground - kBelowGround_m);
            span.top_m = std::max(span.top_m, ground + kAboveGround_m);
        }
        return covered;
    };
    span.left_m = reach(-1.0f);
    span.right_m = reach(1.0f);
    return span;
}

}  // namespace trackgen
