// The participant's place on the ideal line: the progress update with its route-option switch
// and lap crossings, and the wrong-way test.
#include <limits>

#include <glm/geometric.hpp>

#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/RaceVehicle.h"
#include "engine/math/Angles.h"

namespace {

// About 31.6 m: farther than this from the neighbour probes (respawn, water) the car is searched anew.
constexpr float kNeighbourSearchLimitSqr = 1000.0f;
constexpr float kWrongWayAngle_deg = 120.0f;

// Test_KI is missing because the progress update handles it before asking here. Cars with other
// control classes get no progress.
bool isRacingControl(RaceVehicle::ControlClass c) {
    using C = RaceVehicle::ControlClass;
    return c == C::PlayerControlSingle || c == C::PlayerControlMulti || c == C::PlayerControlTestDrive ||
           c == C::PlayerControlMultiFakeMessageSend || c == C::EnemyControlKi || c == C::EnemyControlMulti;
}

// Gives null for an option that is negative, not below the number of lines, or without a line of
// its own, so callers must check the result.
const BezierCurve* curveFor(const Race& race, int32_t option) {
    if (option < 0 || static_cast<size_t>(option) >= race.bezierCurves.size()) return nullptr;
    auto it = race.bezierCurves.find(option);
    return it == race.bezierCurves.end() ? nullptr : it->second.get();
}

}  // namespace

// Tries the neighbours of the last known segment first and falls back to checking the whole line
// when there is no start or the hit is too far off. The distance is measured to the estimated
// point on the segment, which makes results from different lines comparable. An empty result
// carries an infinite distance, so it cannot win a comparison.
RaceParticipant::BezierSearchResult RaceParticipant::searchOn(const BezierCurve& curve, BezierSpline* startFrom,
                                                              const glm::vec3& position) const {
    BezierSpline* found = nullptr;
    if (startFrom != nullptr) {
        auto near = curve.FindClosestSpline_ByLookingNextToCurrentSpline(position, startFrom);
        if (near && near->sqrDistance <= kNeighbourSearchLimitSqr) found = near->spline;
    }
    if (found == nullptr) found = curve.FindClosestSpline_ByCheckingAllSplines(position);
    if (found == nullptr) return {nullptr, 0.0f, std::numeric_limits<float>::infinity()};
    const float t = found->EstimateInterpolationValue(position);
    const glm::vec3 d = position - BezierSpline::GetPointAtInterpolationValue(t, *found);
    return {found, t, glm::dot(d, d)};
}

// Each early return with no value comes before the first write, so a failed update leaves the
// participant's previous place and lap as they were.
std::optional<RaceProgress> RaceParticipant::UpdateCurrentRaceProgress() {
    if (currentRace == nullptr || currentRace->bezierCurves.empty() || vehicle == nullptr) return std::nullopt;
    const BezierCurve* current = curveFor(*currentRace, currentBezierCurveOption);
    if (current == nullptr) return std::nullopt;
    const glm::vec3 position = vehicle->GetRigidbodyPosition();
    const RaceVehicle::ControlClass control = vehicle->GetControlClass();

    if (control == RaceVehicle::ControlClass::Test_KI) {
        // The test driver keeps its option; it starts from the same-numbered segment of that line.
        BezierSpline* start = nullptr;
        // The stored segment may belong to another option with more segments, so its index is
        // checked against this line before use.
        if (currentBezierSpline != nullptr && currentBezierSpline->Index >= 0 &&
            currentBezierSpline->Index < current->GetSplineCount()) {
            start = current->splines[static_cast<size_t>(currentBezierSpline->Index)].get();
        }
        const BezierSearchResult result = searchOn(*current, start, position);
        if (result.spline == nullptr) return std::nullopt;
        currentBezierSpline = result.spline;
        currentBezierInterpolation = result.interpolationValue;
        return RaceProgress(this, lap_raceProgress, result.spline->Index, result.interpolationValue);
    }
    if (!isRacingControl(control)) return std::nullopt;

    // The segment only counts as a start point on the line it belongs to.
    BezierSpline* start = currentBezierSpline != nullptr && currentBezierSpline->Curve == current ? currentBezierSpline
                                                                                                 : nullptr;
    BezierSearchResult best = searchOn(*current, start, position);
    int32_t bestOption = currentBezierCurveOption;
    for (const auto& [option, curve] : currentRace->bezierCurves) {
        if (option == currentBezierCurveOption || !curve) continue;
        // Other lines are searched in full, as the car has no known place on them. Only a strictly
        // smaller distance switches the option: at 4 square metres on both lines the car stays on
        // its current one, which avoids flipping where routes overlap.
        const BezierSearchResult candidate = searchOn(*curve, nullptr, position);
        if (candidate.spline != nullptr && (best.spline == nullptr || candidate.sqrDistance < best.sqrDistance)) {
            best = candidate;
            bestOption = option;
        }
    }
    if (best.spline == nullptr) return std::nullopt;
    currentBezierCurveOption = bestOption;

    // The crossing tests use the line the car is on now: the options may differ in segment count.
    const int32_t n = best.spline->Curve != nullptr ? best.spline->Curve->GetSplineCount() : current->GetSplineCount();
    // The previous index has to be read before currentBezierSpline is overwritten below. A car
    // with no previous segment counts as coming from 0.
    const int32_t a = currentBezierSpline != nullptr ? currentBezierSpline->Index : 0;
    const int32_t b = best.spline->Index;
    // A jump between the two ends of the line is a crossing of the start. With 20 segments, going
    // from 19 to 0 adds a lap, and rolling back from 0 to 19 takes it away again.
    if (a > n - 3 && b <= 1) ++lap_raceProgress;
    if (b > n - 3 && a < 2) --lap_raceProgress;
    // Away from the start the count is set back to the official lap, which corrects a crossing
    // counted wrongly. With 20 segments this covers 2 to 17; nearer the start the two counts may
    // differ for a while.
    if (b >= 2 && b <= n - 3) lap_raceProgress = lap_official;

    currentBezierSpline = best.spline;
    currentBezierInterpolation = best.interpolationValue;
    largestVisitedSplineIndexOfLap = b;
    return RaceProgress(this, lap_raceProgress, largestVisitedSplineIndexOfLap, currentBezierInterpolation);
}

// Answers true whenever there is nothing to judge by, such as an exploration race, no car or no
// known segment, so no wrong-way result arises from missing data.
bool RaceParticipant::IsDrivingInRightDirection() const {
    if (currentRace == nullptr || currentRace->IsExplorationRace() || vehicle == nullptr) return true;
    if (curveFor(*currentRace, currentBezierCurveOption) == nullptr || currentBezierSpline == nullptr) return true;
    const glm::vec3 forward = vehicle->GetForwardGlobalMinusDriftAngle();
    const glm::vec3 along = BezierSpline::EstimateNormal(currentBezierInterpolation, *currentBezierSpline);
    // A vector of zero length has no direction, so no angle can be taken from it.
    if (glm::dot(forward, forward) == 0.0f || glm::dot(along, along) == 0.0f) return true;
    // Driving across the line at 90 degrees still passes; 130 degrees does not.
    return engine::math::angle(forward, along) <= kWrongWayAngle_deg;
}
