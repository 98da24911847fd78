/*
 * Derives from the road where cars drive and writes it out as the ideal line and the opponent
 * route. Stations are spaced evenly by distance driven; normalS maps each one to the road's own
 * arc length, which runs in the normal direction whichever way the lap is driven. Lateral offsets
 * from racingLineLateral also refer to the normal direction, so they go straight into
 * RoadFrame::at, while DrivingFrame::at takes offsets relative to the driver. Both outputs use the
 * same lateral function, so they follow the same line.
 */
#include "trackgen/DrivingLines.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "trackgen/NumberFormat.h"

namespace trackgen {
namespace {

constexpr float kEdgeMargin_m = 2.0f;  // lines keep this far inside the road edge
constexpr double kPi = 3.14159265358979323846;

// The file's axes: a game point (x, y, z) is written as (-z, x, y).
std::string fileTriple(const glm::vec3& p) { return fixed(-p.z, 4) + "|" + fixed(p.x, 4) + "|" + fixed(p.y, 4); }

// Stations spaced evenly around the lap, about `spacing_m` apart.
int stationCount(const RoadModel& road, float spacing_m) {
    // Rounding to a whole count lets the stations close the lap without a short last gap: 1003 m
    // at 10 m gives 100 stations 10.03 m apart.
    return std::max(8, static_cast<int>(std::lround(road.length() / spacing_m)));
}

}  // namespace

// Solves v * v * curvature = grip for v: a curvature of 0.02 gives sqrt(400) = 20 m/s. The cap
// takes over below 0.005, a radius of 200 m. The 1e-4 floor prevents division by zero and cannot
// change the result, because the speed there is already far above the cap.
double targetSpeed(double curvature) {
    // Lateral grip of about 8 m/s^2 in the corners, 40 m/s at most on the straights.
    return std::min(40.0, std::sqrt(8.0 / std::max(std::abs(curvature), 1e-4)));
}

glm::vec3 DrivingFrame::at(float lateral_m, float lift_m) const {
    // RoadFrame::at applies the banking by the sign of the normal-direction offset, so an offset
    // given for the opposite direction has to be negated first.
    const float normalLateral = glm::dot(right, road.right) > 0.0f ? lateral_m : -lateral_m;
    return road.at(normalLateral, lift_m);
}

// Both directions start at knot 0. On a 1000 m lap, 30 m driven in the reverse direction is s =
// 970.
double normalS(const RoadModel& road, int direction, double distanceFromStart_m) {
    return direction == 0 ? road.centreLine().wrap(distanceFromStart_m)
                          : road.centreLine().wrap(road.length() - distanceFromStart_m);
}

DrivingFrame drivingFrame(const RoadModel& road, int direction, double distanceFromStart_m) {
    DrivingFrame f;
    f.road = road.frameAt(normalS(road, direction, distanceFromStart_m));
    f.forward = direction == 0 ? f.road.forward : -f.road.forward;
    f.right = direction == 0 ? f.road.right : -f.road.right;
    return f;
}

// Expects s already wrapped to the lap, since the lap fraction below is taken from it directly.
// The offset grows linearly with curvature up to maxOffset_m: half of fullOffsetCurvature gives
// half the offset.
float racingLineLateral(const RoadModel& road, int direction, int option, double s) {
    const TrackDesign& design = road.design();
    const RacingLine& line = design.racingLine;
    // Toward the inside of the corner; the inside is the same side whichever way the lap is driven.
    const double bend = std::clamp(road.smoothCurvatureAt(s) / line.fullOffsetCurvature, -1.0, 1.0);
    double lateral = bend * line.maxOffset_m;
    if (option == 1) {
        const double u = s / road.length();
        for (const auto& detour : design.detours) {
            // Detour bounds are lap fractions in the normal direction for both driving directions.
            // An empty range is skipped here too, so the division below cannot be by zero.
            if (detour.direction != direction || u <= detour.from || u >= detour.to) continue;
            const double x = (u - detour.from) / (detour.to - detour.from);
            // The squared sine leaves and rejoins the line with zero offset and zero slope, so
            // there is no kink: a quarter of the way in it gives 0.5, in the middle 1.
            const double bump = std::sin(kPi * x);
            lateral += detour.offset_m * bump * bump;
        }
    }
    // Clamped after the detours are added, so their sum with the corner offset also keeps the
    // margin: a 10 m road allows 3 m either side.
    const float limit = road.frameAt(s).width_m * 0.5f - kEdgeMargin_m;
    return static_cast<float>(std::clamp(lateral, static_cast<double>(-limit), static_cast<double>(limit)));
}

std::string idealLineFile(const RoadModel& road, int direction, int option) {
    const int count = stationCount(road, road.design().idealLineSpacing_m);
    std::vector<glm::vec3> points;
    std::vector<double> speeds;
    for (int k = 0; k < count; ++k) {
        const double driven = road.length() * k / count;
        const double s = normalS(road, direction, driven);
        const RoadFrame frame = road.frameAt(s);
        points.push_back(frame.at(racingLineLateral(road, direction, option, s), kIdealLineLift_m));
        speeds.push_back(targetSpeed(road.smoothCurvatureAt(s)));
    }
    // The points are in driving order, so each right handle points onward along the drive in
    // either direction.
    const auto ring = ringWithSmoothHandles(points, 1.0f);
    std::string out;
    for (size_t i = 0; i < ring.size(); ++i)
        out += fileTriple(ring[i].leftHandle) + "|" + fileTriple(ring[i].centre) + "|" + fileTriple(ring[i].rightHandle) +
               "|" + fixed(speeds[i], 2) + "\n";
    return out;
}

std::vector<RouteCheckpoint> routeCheckpoints(const RoadModel& road, int direction, int option) {
    const TrackDesign& design = road.design();
    const int count = stationCount(road, design.routeSpacing_m);
    std::vector<RouteCheckpoint> out;
    for (int k = 0; k < count; ++k) {
        const double driven = road.length() * k / count;
        const DrivingFrame frame = drivingFrame(road, direction, driven);
        const float lateral = racingLineLateral(road, direction, option, frame.road.s);
        RouteCheckpoint c;
        c.position = frame.road.at(lateral);
        c.normal = frame.forward;
        c.index = k;
        c.startAndTarget = k == 0;
        // Cars are put back only where the road is plainly under them, well away from water.
        c.recoverable = std::abs(lateral) <= frame.road.width_m * 0.5f - kEdgeMargin_m + 1e-3f;
        for (const auto& pond : design.ponds)
            if (pond.distanceFromEdge({c.position.x, c.position.z}) < 15.0f)
                c.recoverable = false;
        out.push_back(c);
    }
    // The agent picks its option again where the two lines part and where they join.
    for (const auto& detour : design.detours) {
        // The option is not consulted, so the routes of both options carry their decisions at the
        // same stations.
        if (detour.direction != direction) continue;
        for (const float edge : {detour.from, detour.to}) {
            const double edgeDriven = direction == 0 ? road.sAt(edge) : road.length() - road.sAt(edge);
            // Driven in reverse, a detour is entered at its upper bound: from 0.2 to 0.4 on a 1000
            // m lap parts at 600 m driven and joins at 800 m.
            const bool parting = direction == 0 ? edge == detour.from : edge == detour.to;
            // The last station before the parting, the first one after the joining.
            int k = parting ? static_cast<int>(std::floor(edgeDriven / road.length() * count))
                            : static_cast<int>(std::ceil(edgeDriven / road.length() * count));
            // Rounding up near the end of the lap can give count itself, which is station 0 again.
            k = ((k % count) + count) % count;
            out[static_cast<size_t>(k)].decision = true;
        }
    }
    return out;
}

std::string routeFile(const std::vector<RouteCheckpoint>& checkpoints) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const auto vec = [](const glm::vec3& v) {
        nlohmann::ordered_json o;
        // Rounded beforehand because dump prints the shortest form of a double and takes no number
        // of decimals.
        o["X"] = rounded(v.x, 4);
        o["Y"] = rounded(v.y, 4);
        o["Z"] = rounded(v.z, 4);
        return o;
    };
    for (const auto& c : checkpoints) {
        nlohmann::ordered_json o;
        o["SerializablePosition"] = vec(c.position);
        o["SerializableNormal"] = vec(c.normal);
        o["PossibleRecoverCheckpoint"] = c.recoverable;
        o["ConditionCheckpoint"] = false;
        o["DecisionCheckpoint"] = c.decision;
        o["StartAndTargetCheckpoint"] = c.startAndTarget;
        o["ConditionAlternativeCheckpoint"] = {{"Item1", 0}, {"Item2", 0}};
        o["Index"] = c.index;
        list.push_back(std::move(o));
    }
    return list.dump(2) + "\n";
}

}  // namespace trackgen
