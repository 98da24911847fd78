// How far a race sensor reaches across the track. A car may leave the road and its shoulders
// anywhere, and one that crosses a sensor's line beside it would have its lap thrown away, so a
// sensor covers the drivable ground beside the road too: out to a fixed reach, but never toward
// another part of the track, and from below the lowest ground under it to above the highest.
#pragma once

#include "trackgen/DrivingLines.h"
#include "trackgen/RoadModel.h"
#include "trackgen/Terrain.h"

namespace trackgen {

struct SensorSpan {
    float left_m = 0.0f;    // reach to the left of the road centre, driving direction
    float right_m = 0.0f;   // reach to the right
    float bottom_m = 0.0f;  // below the road centre (negative)
    float top_m = 0.0f;     // above the road centre
};

// Beyond the shoulders a sensor reaches this far at most.
inline constexpr float kSensorReachBeyondShoulder_m = 30.0f;
// and stays this far from the shoulders of any other part of the track.
inline constexpr float kSensorClearance_m = 15.0f;

SensorSpan sensorSpan(const RoadModel& road, const Terrain& terrain, const DrivingFrame& frame);

}  // namespace trackgen
