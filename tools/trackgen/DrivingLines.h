// Where cars drive: the stations of a direction (knot 0 on the start line), the racing line of
// each route option, and the ideal-line and opponent route files written from them.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "trackgen/RoadModel.h"

namespace trackgen {

inline constexpr int kDirections = 2;
inline constexpr int kOptions = 2;
inline constexpr float kIdealLineLift_m = 0.5f;

// A pose along the lap in one driving direction.
struct DrivingFrame {
    RoadFrame road;
    glm::vec3 forward{0.0f};  // horizontal, in the driving direction
    glm::vec3 right{0.0f};    // horizontal, to the right of the driving direction
    // A road point at `lateral_m` to the right of the driving direction.
    glm::vec3 at(float lateral_m, float lift_m = 0.0f) const;
};

DrivingFrame drivingFrame(const RoadModel& road, int direction, double distanceFromStart_m);
// Arc length (normal direction) of a distance driven from the start line in a direction.
double normalS(const RoadModel& road, int direction, double distanceFromStart_m);

// The racing line's speed (m/s) where the road bends by `curvature` (1/m).
double targetSpeed(double curvature);

// Lateral offset (metres, right of the normal direction) of a route option's line at s.
float racingLineLateral(const RoadModel& road, int direction, int option, double s);

// The ideal-line text: one knot per line, ten '|'-separated fields (left handle, centre, right
// handle in the file's axes, then the target speed in m/s).
std::string idealLineFile(const RoadModel& road, int direction, int option);

struct RouteCheckpoint {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    bool recoverable = false;
    bool decision = false;
    bool startAndTarget = false;
    int index = 0;
};

std::vector<RouteCheckpoint> routeCheckpoints(const RoadModel& road, int direction, int option);
std::string routeFile(const std::vector<RouteCheckpoint>& checkpoints);

}  // namespace trackgen
