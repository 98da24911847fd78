// The Hills track's own ideal lines (skipped until the track's assets are in): every line reads,
// and a car driven along it twice is followed segment by segment and counts one lap per round.
#include <gtest/gtest.h>

#include "core/MapDatabase.h"
#include "engine/core/Resources.h"
#include "unit/core/RaceTestSupport.h"

namespace {

using namespace race_test;

std::string linePath(int direction, int option) {
    return "Maps/" + MapDatabase::GetSceneName(AvailableMaps::Hills) + "/BezierCurve_Direction_" +
           std::to_string(direction) + "_Option_" + std::to_string(option);
}

TEST(HillsIdealLines, ACarDrivenAlongEachLineIsFollowedAndCountsItsLaps) {
    ASSERT_TRUE(engine::Resources::exists(linePath(0, 0))) << "the committed Hills ideal lines are missing";
    for (int direction = 0; direction < 2; ++direction) {
        for (int option = 0; option < 2; ++option) {
            SCOPED_TRACE(linePath(direction, option));
            auto race = raceWith({gameParticipant(0, RaceParticipantPurpose::PLAYER_SINGLE)}, 3);
            race->bezierCurves[0] = BezierCurve::GenerateFromFile(linePath(direction, 0), glm::vec3(0.0f), 10, 2, false);
            race->bezierCurves[1] = BezierCurve::GenerateFromFile(linePath(direction, 1), glm::vec3(0.0f), 10, 2, false);
            const BezierCurve& line = *race->bezierCurves.at(option);
            ASSERT_GE(line.GetSplineCount(), 5);

            RaceParticipant& p = *race->GetParticipantForID(0);
            FakeVehicle car;
            p.vehicle = &car;
            p.currentBezierCurveOption = option;
            p.lap_official = 1;
            const float length = line.EstimateLength();
            int wrongWay = 0;
            int backwardSteps = 0;
            int32_t previous = -1;
            int crossings = 0;
            // Two rounds from 5 m past the start, in steps of 2 m.
            for (float d = 5.0f; d < 2.0f * length; d += 2.0f) {
                car.position = line.GetPointOnCurveAtDistanceFromStart(std::fmod(d, length));
                const int32_t lapBefore = p.lap_raceProgress;
                const auto progress = p.UpdateCurrentRaceProgress();
                ASSERT_TRUE(progress.has_value());
                if (p.lap_raceProgress == lapBefore + 1) ++crossings;
                const int32_t segment = p.currentBezierSpline->Index;
                if (previous >= 0 && segment < previous && !(previous >= line.GetSplineCount() - 2 && segment <= 1)) {
                    ++backwardSteps;
                }
                previous = segment;
                car.forward = BezierSpline::EstimateNormal(p.currentBezierInterpolation, *p.currentBezierSpline);
                if (!p.IsDrivingInRightDirection()) ++wrongWay;
            }
            EXPECT_EQ(backwardSteps, 0);
            EXPECT_EQ(wrongWay, 0);
            // Two rounds from past the start cross it once; away from it the lap rule's count holds.
            EXPECT_EQ(crossings, 1);
            EXPECT_EQ(p.lap_raceProgress, p.lap_official);
        }
    }
}

}  // namespace
