// Race progress along the ideal line on a synthetic ring: searches, lap crossings, the switch of
// route option, the ranking with its smoothed relative ranks, the rocket's choice of target, the
// wrong-way test, the respawn pose and the progress arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/SingleplayerExplorationRace.h"
#include "engine/math/Rotation.h"
#include "unit/core/IdealLineTestSupport.h"
#include "unit/core/RaceTestSupport.h"

namespace {

using namespace race_test;
using Purpose = RaceParticipant::Purpose;
using Control = RaceVehicle::ControlClass;

// The two options differ in segment count so that an index or a lap end taken from the wrong line
// shows up. A segment is about 31 m long on option 0 and about 42 m on option 1.
constexpr int kSegments = 20;       // option 0: radius 100 m
constexpr int kOtherSegments = 16;  // option 1: radius 108 m

// A ring race whose participants 0..count-1 each drive a fake car.
class RingRace : public ::testing::Test {
protected:
    // May be called again within a test. It then replaces the race and the cars, so references
    // taken from participant() or car() before the call are no longer valid.
    void make(int count, bool twoOptions = false) {
        cars.clear();
        std::vector<GameParticipant> list;
        for (int i = 0; i < count; ++i) list.push_back(gameParticipant(i, i == 0 ? Purpose::PLAYER_SINGLE : Purpose::ENEMY_SINGLE_KI));
        race = raceWith(list, 3);
        race->bezierCurves[0] = idealline_test::build(idealline_test::ringKnots(kSegments, 100.0f));
        // The second line runs 8 m outside the first, so a car placed on one of them is clearly
        // nearer to that one.
        if (twoOptions) race->bezierCurves[1] = idealline_test::build(idealline_test::ringKnots(kOtherSegments, 108.0f));
        for (int i = 0; i < count; ++i) {
            cars.emplace_back();
            participant(i).vehicle = &cars.back();
        }
    }
    RaceParticipant& participant(int id) { return *race->GetParticipantForID(id); }
    FakeVehicle& car(int id) { return cars[static_cast<size_t>(id)]; }
    // The option is looked up with at(), which throws if make() did not build it.
    glm::vec3 on(int option, int segment, float t) const {
        return BezierSpline::GetPointAtInterpolationValue(t, *race->bezierCurves.at(option)->splines[static_cast<size_t>(segment)]);
    }
    // Puts a car on the line and updates its progress.
    RaceProgress driveTo(int id, int segment, float t, int option = 0) {
        // The progress is not set directly: the car is moved, and one update has to find the place
        // again. If the update fails, the expectation is recorded and a zero progress is returned,
        // so the test can run on.
        car(id).position = on(option, segment, t);
        auto progress = participant(id).UpdateCurrentRaceProgress();
        EXPECT_TRUE(progress.has_value());
        return progress.value_or(RaceProgress(nullptr, 0, 0, 0));
    }

    std::unique_ptr<SingleplayerRace> race;
    std::deque<FakeVehicle> cars;  // stable addresses
};

// The parameter carries into segments and the segments into laps, in both directions, on a ring of
// 20. For example, 19 + 0.9 + 0.3 gives lap 2, segment 0, 0.2. Going back 26 segments from segment
// 5 gives -21, which needs two laps to become 19, so lap 1 turns into -1. A parameter of exactly
// 1.0 stays in its segment and does not carry.
TEST(RaceProgressArithmetic, AddCarriesOverParameterSegmentsAndLaps) {
    const auto ring = idealline_test::build(idealline_test::ringKnots(kSegments, 50.0f));
    const struct {
        int lap, segment;
        float t;
        int addLaps, addSegments;
        float addT;
        int lapAfter, segmentAfter;
        float tAfter;
    } cases[] = {
        {1, 19, 0.9f, 0, 0, 0.3f, 2, 0, 0.2f},   {1, 0, 0.1f, 0, 0, -0.3f, 0, 19, 0.8f},
        {1, 5, 0.5f, 0, 47, 0.0f, 3, 12, 0.5f},  {1, 5, 0.5f, 0, -26, 0.0f, -1, 19, 0.5f},
        {1, 5, 0.5f, 2, 0, 2.75f, 3, 8, 0.25f},  {1, 5, 0.5f, 0, 0, 0.5f, 1, 5, 1.0f},
        {2, 3, 0.25f, -1, -3, -0.25f, 1, 0, 0.0f}, {1, 19, 0.5f, 0, 1, 0.0f, 2, 0, 0.5f},
    };
    for (const auto& c : cases) {
        // The participant may be null, since the arithmetic needs nothing but the numbers and the
        // curve.
        RaceProgress p(nullptr, c.lap, c.segment, c.t);
        p.Add(c.addLaps, c.addSegments, c.addT, *ring);
        EXPECT_EQ(p.lap, c.lapAfter) << c.lap << "/" << c.segment << "/" << c.t;
        EXPECT_EQ(p.segment, c.segmentAfter) << c.lap << "/" << c.segment << "/" << c.t;
        EXPECT_NEAR(p.interpolationValueAtSegment, c.tAfter, 1e-5f) << c.lap << "/" << c.segment << "/" << c.t;
    }
}

// A result of -1 means that the first progress is ahead, so sorting puts the leader in front. The
// lap decides before the segment and the segment before the parameter: lap 2 at its very start
// beats lap 1 at segment 19, 0.99.
TEST(RaceProgressOrder, LeaderFirstAndLevelProgressesCompareEqual) {
    const struct {
        RaceProgress a, b;
        int expected;
    } cases[] = {
        {{nullptr, 2, 0, 0.0f}, {nullptr, 1, 19, 0.99f}, -1},
        {{nullptr, 1, 4, 0.1f}, {nullptr, 1, 5, 0.0f}, 1},
        {{nullptr, 1, 4, 0.7f}, {nullptr, 1, 4, 0.6f}, -1},
        {{nullptr, 1, 4, 0.6f}, {nullptr, 1, 4, 0.6f}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RaceProgress::Comparer::Compare(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, or the order after a sort would depend on
        // which car was compared first.
        EXPECT_EQ(RaceProgress::Comparer::Compare(c.b, c.a), -c.expected);
    }
}

// A step from segment 19 to 0 adds a lap and a step from 0 to 19 takes it away again, so rocking
// back and forth over the line gains nothing.
TEST_F(RingRace, CrossingTheStartForwardAndBackwardMovesTheLapByOne) {
    make(1);
    RaceParticipant& p = participant(0);
    // On the grid behind the line the first update counts as a backward crossing.
    EXPECT_EQ(driveTo(0, 19, 0.5f).lap, 0);
    EXPECT_EQ(driveTo(0, 0, 0.2f).lap, 1);
    EXPECT_EQ(driveTo(0, 19, 0.8f).lap, 0);
    EXPECT_EQ(driveTo(0, 0, 0.1f).lap, 1);
    EXPECT_EQ(driveTo(0, 1, 0.5f).lap, 1);
    // Away from the line the progress lap follows the official lap.
    p.lap_official = 2;
    // The lap goes from 1 to 2 without a crossing, purely because the official lap was raised.
    const RaceProgress mid = driveTo(0, 2, 0.5f);
    EXPECT_EQ(mid.lap, 2);
    EXPECT_EQ(mid.segment, 2);
    // The search is approximate. A tolerance of 0.02 is about 0.6 m on a segment of 31 m.
    EXPECT_NEAR(mid.interpolationValueAtSegment, 0.5f, 0.02f);
    // An update also leaves its result on the participant: the furthest segment of the lap and the
    // segment the car is on now.
    EXPECT_EQ(p.largestVisitedSplineIndexOfLap, 2);
    EXPECT_EQ(p.currentBezierSpline, race->bezierCurves.at(0)->splines[2].get());
}

TEST_F(RingRace, ACarTeleportedFortyMetresIsFoundInOneUpdate) {
    make(1);
    driveTo(0, 5, 0.5f);
    const glm::vec3 before = car(0).position;
    const RaceProgress after = driveTo(0, 7, 0.3f);
    // Guards the premise of the test: if the ring were made smaller, a short hop would no longer
    // prove that the search reaches far.
    ASSERT_GT(glm::distance(before, car(0).position), 40.0f);
    EXPECT_EQ(after.segment, 7);
    EXPECT_NEAR(after.interpolationValueAtSegment, 0.3f, 0.02f);
    // Across the ring as well.
    EXPECT_EQ(driveTo(0, 15, 0.5f).segment, 15);
}

TEST_F(RingRace, SwitchesToTheNearerOptionAndCountsLapsOnIt) {
    make(1, true);
    RaceParticipant& p = participant(0);
    driveTo(0, 5, 0.5f);
    EXPECT_EQ(p.currentBezierCurveOption, 0);
    const RaceProgress outer = driveTo(0, 4, 0.5f, 1);
    EXPECT_EQ(p.currentBezierCurveOption, 1);
    EXPECT_EQ(outer.segment, 4);
    EXPECT_EQ(p.currentBezierSpline->Curve, race->bezierCurves.at(1).get());
    // Option 1 has fewer segments than option 0: its last segment must still count as the end of the lap.
    p.lap_official = 1;
    driveTo(0, 8, 0.5f, 1);
    // Segment 15 ends the lap on option 1 but is an ordinary segment on option 0, where 19 is the
    // last. A check against the wrong count would miss the step from 15 to 0, and the lap would
    // stay at 1.
    EXPECT_EQ(driveTo(0, kOtherSegments - 1, 0.7f, 1).lap, 1);
    EXPECT_EQ(driveTo(0, 0, 0.2f, 1).lap, 2);
    driveTo(0, 1, 0.5f, 0);
    EXPECT_EQ(p.currentBezierCurveOption, 0);
}

// Each obstacle is removed before the next is set up, so every empty result has a single cause.
TEST_F(RingRace, NoProgressWithoutRaceLineCarOrARacingControl) {
    make(2);
    RaceParticipant& p = participant(0);
    p.vehicle = nullptr;
    EXPECT_FALSE(p.UpdateCurrentRaceProgress().has_value());
    p.vehicle = &car(0);
    p.currentBezierCurveOption = 1;  // no such option
    EXPECT_FALSE(p.UpdateCurrentRaceProgress().has_value());
    p.currentBezierCurveOption = 0;
    car(0).control = Control::Other;
    EXPECT_FALSE(p.UpdateCurrentRaceProgress().has_value());
    EXPECT_FALSE(RaceParticipant::GenerateNew(Purpose::PLAYER_SINGLE, 9)->UpdateCurrentRaceProgress().has_value());

    // Car 0 still has the control Other. The refresh leaves such a participant out of the table
    // altogether instead of entering a blank progress, so the table can be shorter than the list
    // of participants.
    race->RefreshRaceProgressAllParticipants();
    ASSERT_EQ(race->currentRaceProgresses.size(), 1u);
    EXPECT_EQ(race->currentRaceProgresses[0].participant, &participant(1));

    auto noTrack = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1);
    FakeVehicle other;
    noTrack->GetParticipantForID(0)->vehicle = &other;
    // Without any ideal line the refresh yields an empty table and no error.
    noTrack->RefreshRaceProgressAllParticipants();
    EXPECT_TRUE(noTrack->currentRaceProgresses.empty());
}

// The test driver is exempt from the switch of option and from lap counting. Its lap is set by
// hand to 1 and is still 1 after it moves from late in the ring to segment 0, a step that gives an
// ordinary car a lap.
TEST_F(RingRace, TheTestDriverKeepsItsOptionAndLaps) {
    make(1, true);
    RaceParticipant& p = participant(0);
    car(0).control = Control::Test_KI;
    p.lap_raceProgress = 1;
    const RaceProgress progress = driveTo(0, 15, 0.5f, 1);  // nearer option 1, but the test driver stays on 0
    EXPECT_EQ(p.currentBezierCurveOption, 0);
    EXPECT_EQ(progress.lap, 1);
    EXPECT_EQ(p.currentBezierSpline->Curve, race->bezierCurves.at(0).get());
    EXPECT_EQ(driveTo(0, 0, 0.3f).lap, 1);
    EXPECT_EQ(p.largestVisitedSplineIndexOfLap, 0);
}

// The target runs evenly from 1 for the leader to -1 for the last: rank 2 of 6 gives 1 - 2 * 1 / 5
// = 0.6. One ranking moves the value from 0 by 5 percent of the way, hence 0.05 * 0.6 for
// participant 1.
TEST_F(RingRace, RanksFromProgressAndSmoothedRelativeRanks) {
    make(6);
    for (int i = 0; i < 6; ++i) participant(i).lap_official = 1;
    const int segments[6] = {4, 9, 6, 12, 3, 8};  // rank order: 3, 1, 5, 2, 0, 4
    for (int i = 0; i < 6; ++i) car(i).position = on(0, segments[i], 0.5f);
    race->RefreshRaceProgressAllParticipants();
    race->EvaluateRanking();
    // Indexed by participant, not by place: participant 3 on segment 12 leads, and participant 4
    // on segment 3 is sixth.
    const int expectedRank[6] = {5, 2, 4, 1, 6, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(participant(i).currentRank, expectedRank[i]) << i;
    // The ranking sorts the progress table itself, so its front entry is the leader afterwards.
    EXPECT_EQ(race->currentRaceProgresses.front().participant, &participant(3));
    EXPECT_FLOAT_EQ(participant(3).currentRelativeRank, 0.05f);
    EXPECT_FLOAT_EQ(participant(4).currentRelativeRank, -0.05f);
    EXPECT_FLOAT_EQ(participant(1).currentRelativeRank, 0.05f * 0.6f);
    // Each call closes 5 percent of the remaining gap. After 200 more calls about 0.95^200, or
    // 0.00004, of it is left, well within the tolerance.
    for (int k = 0; k < 200; ++k) race->EvaluateRanking();
    EXPECT_NEAR(participant(3).currentRelativeRank, 1.0f, 1e-3f);
    EXPECT_NEAR(participant(4).currentRelativeRank, -1.0f, 1e-3f);

}

// Segment 19 is the highest index in the field, yet participant 0 must come last because its lap
// has dropped to 0 and the lap is compared first.
TEST_F(RingRace, BackwardOverTheLineRanksBehindTheFormerLap) {
    make(3);
    for (int i = 0; i < 3; ++i) participant(i).lap_official = 1;
    for (int i = 0; i < 3; ++i) driveTo(i, 10, 0.5f);  // everyone on lap 1
    driveTo(1, 5, 0.5f);
    driveTo(2, 2, 0.5f);
    // The car backs up through segments 1 and 0 so that the last step is a plain move from 0 to
    // 19, which is what counts as a backward crossing.
    driveTo(0, 1, 0.5f);
    driveTo(0, 0, 0.5f);
    driveTo(0, 19, 0.5f);  // backward over the line: lap 0
    EXPECT_EQ(participant(0).lap_raceProgress, 0);
    // The refresh fills the table that the ranking reads. It updates the cars again where they
    // stand, and a standing car must not cross the line a second time.
    race->RefreshRaceProgressAllParticipants();
    race->EvaluateRanking();
    EXPECT_EQ(participant(0).currentRank, 3);
    EXPECT_EQ(participant(1).currentRank, 1);
}

// Level cars do not share a rank: they get 1, 2 and 3 in the order of the table, so ranks do not
// flicker between cars that compare equal.
TEST_F(RingRace, LevelCarsKeepTableOrderAndOneCarHasNoRelativeRank) {
    make(3);
    for (int i = 0; i < 3; ++i) car(i).position = on(0, 8, 0.25f);
    race->RefreshRaceProgressAllParticipants();
    race->EvaluateRanking();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(participant(i).currentRank, i + 1);

    make(1);
    car(0).position = on(0, 8, 0.25f);
    // One car leaves no places to spread the ranks over, as dividing by count - 1 would be
    // dividing by 0, so the value stays 0. The repeats would expose a drift that builds up through
    // the smoothing.
    for (int k = 0; k < 5; ++k) {
        race->RefreshRaceProgressAllParticipants();
        race->EvaluateRanking();
        EXPECT_EQ(participant(0).currentRelativeRank, 0.0f);
        EXPECT_EQ(participant(0).currentRank, 1);
    }
}

// Rank 0 lies one place above the leader. On the same scale it would aim at 1 + 2 / 2 = 2 with
// three participants, so the value has to be capped at 1. The 300 rounds give the smoothing time
// to get there.
TEST_F(RingRace, RelativeRanksStayWithinRangeForCarsLeftOutOfARefresh) {
    make(3);
    participant(2).vehicle = nullptr;  // never ranked: rank 0
    car(0).position = on(0, 8, 0.5f);
    car(1).position = on(0, 6, 0.5f);
    race->RefreshRaceProgressAllParticipants();
    for (int k = 0; k < 300; ++k) race->EvaluateRanking();
    EXPECT_LE(participant(2).currentRelativeRank, 1.0f);
    EXPECT_EQ(participant(2).currentRank, 0);
}

TEST_F(RingRace, ClosestOpponentWeighsRoadAndRanking) {
    make(4);
    // Participant 0 at the origin facing +z, rank 3.
    car(0).position = glm::vec3(0.0f);
    participant(0).currentRank = 3;
    auto place = [&](int id, glm::vec3 position, int rank) {
        car(id).position = position;
        participant(id).currentRank = rank;
    };
    // With participant 1 at 10 m the value to beat is 4 * 100 = 400. Behind on the road, 1.5 m
    // gives 196 * 2.25 = 441 and loses, while 1.4 m gives 384 and wins. Ahead in the ranking, 28 m
    // gives 0.5 * 784 = 392 and wins, while 28.4 m gives 403 and loses. A distance of 100 m takes
    // a car out of the comparison.
    const struct {
        const char* name;
        float aheadBehindRank, behindBehindRank, aheadAheadRank;  // distances, metres
        int expected;
    } cases[] = {
        // weights: 4 d^2, 196 d^2, 0.5 d^2
        {"ahead on the road beats behind on the road", 10.0f, 1.5f, 100.0f, 1},
        {"very close behind still wins at 196 times", 10.0f, 1.4f, 100.0f, 2},
        {"ahead in the ranking counts half", 10.0f, 100.0f, 28.0f, 3},
        {"but not eight times as far", 10.0f, 100.0f, 28.4f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place(1, {0, 0, c.aheadBehindRank}, 4);
        place(2, {0, 0, -c.behindBehindRank}, 4);
        // Participant 3 stands to the side, and the 0.1 m along z is just enough to count as ahead
        // on the road.
        place(3, {c.aheadAheadRank, 0, 0.1f}, 1);
        EXPECT_EQ(race->FindClosestOpponentTo(participant(0), true), &participant(c.expected));
    }
    // Without the preference only the distance counts; turned round, "ahead" is the other way.
    place(1, {0, 0, 10}, 4);
    place(2, {0, 0, -3}, 4);
    place(3, {50, 0, 0.1f}, 1);
    EXPECT_EQ(race->FindClosestOpponentTo(participant(0), false), &participant(2));
    // Before the turn, participant 1 would win with 400 against 196 * 9 = 1764 for participant 2.
    // After it, participant 2 is the one in front and counts 4 * 9 = 36, so the result depends on
    // the car's rotation and not on world axes.
    car(0).rotation = engine::math::lookRotation(glm::vec3(0, 0, -1));
    EXPECT_EQ(race->FindClosestOpponentTo(participant(0), true), &participant(2));

    auto alone = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1);
    FakeVehicle own;
    alone->GetParticipantForID(0)->vehicle = &own;
    EXPECT_EQ(alone->FindClosestOpponentTo(*alone->GetParticipantForID(0), true), nullptr);
}

// The test turns the car's forward vector away from the line's direction and looks for the change
// between 119 and 121 degrees. Where no direction can be judged, the answer is "right", so the
// player gets no false warning.
TEST_F(RingRace, WrongWayBeyondOneHundredTwentyDegrees) {
    make(1);
    RaceParticipant& p = participant(0);
    EXPECT_TRUE(p.IsDrivingInRightDirection());  // no segment yet
    driveTo(0, 0, 0.5f);
    // Despite its name, EstimateNormal gives the direction along the line here: a yaw of 0 against
    // it counts as driving the right way.
    const glm::vec3 along = BezierSpline::EstimateNormal(p.currentBezierInterpolation, *p.currentBezierSpline);
    const struct {
        // The -150 case shows that the side to which the car turns does not matter, just the size
        // of the angle.
        float yaw_deg;
        bool right;
    } cases[] = {{0.0f, true}, {90.0f, true}, {119.0f, true}, {121.0f, false}, {180.0f, false}, {-150.0f, false}};
    for (const auto& c : cases) {
        car(0).forward = glm::angleAxis(glm::radians(c.yaw_deg), glm::vec3(0, 1, 0)) * along;
        EXPECT_EQ(p.IsDrivingInRightDirection(), c.right) << c.yaw_deg;
    }
    car(0).forward = glm::vec3(0.0f);
    EXPECT_TRUE(p.IsDrivingInRightDirection());
    car(0).forward = -along;
    // The car faces straight back, which was wrong a moment ago, so the answer can turn to true
    // only because the option has no line.
    p.currentBezierCurveOption = 1;  // no line under that option
    EXPECT_TRUE(p.IsDrivingInRightDirection());

    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer_Exploration, 1, GameMode::VERSUS,
                                    RaceDirection::NORMAL, AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
    auto exploration = SingleplayerExplorationRace::GenerateFromRaceBuildInformation(
        nullptr, info, {gameParticipant(0, Purpose::PLAYER_SINGLE)});
    RaceParticipant& explorer = *exploration->GetParticipantForID(0);
    exploration->bezierCurves[0] = idealline_test::build(idealline_test::ringKnots(kSegments, 100.0f));
    explorer.vehicle = &car(0);
    // Set by hand because no update has run for this participant. Without a segment the answer
    // would be true anyway, and the test would not show that an exploration race has no wrong way
    // even for a car facing backward.
    explorer.currentBezierSpline = exploration->bezierCurves[0]->splines[0].get();
    EXPECT_TRUE(explorer.IsDrivingInRightDirection());
}

TEST_F(RingRace, RespawnPoseLiesOnTheLineAlongItsDirection) {
    make(1);
    RaceParticipant& p = participant(0);
    const glm::vec3 onLine = on(0, 3, 0.5f);
    // The ring has a radius of 100 m around the origin, so the factor 1.05 moves the point 5 m
    // outward.
    car(0).lastGrounded = onLine * 1.05f + glm::vec3(0, 2, 0);  // 5 m outside, 2 m up
    const auto [position, rotation] = race->GetTransformOfLastKnownRaceProgress(p);
    ASSERT_TRUE(position && rotation);
    EXPECT_LT(glm::distance(*position, onLine), 1.5f);
    const glm::vec3 forward = *rotation * glm::vec3(0, 0, 1);
    const glm::vec3 along = BezierSpline::EstimateNormal(0.5f, *race->bezierCurves.at(0)->splines[3]);
    // The car's local +z is its front. A dot product above 0.99 allows about 8 degrees between it
    // and the line.
    EXPECT_GT(glm::dot(forward, along), 0.99f);

    p.currentBezierCurveOption = 1;
    // Position and rotation are either both present or both empty, so a caller has no half pose to
    // deal with.
    const auto none = race->GetTransformOfLastKnownRaceProgress(p);
    EXPECT_FALSE(none.first.has_value());
    EXPECT_FALSE(none.second.has_value());
}

}  // namespace
