// The earlier radar's aversions and desires on hand-made sensor results.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "prototypes/DEPRECATEDVehicle.h"
#include "prototypes/SensorAnalysis.h"
#include "prototypes/SensorAversionCalculator.h"

namespace {

// Sensor results are built by hand and passed in, so no rays are cast and the radar pointer stays
// null. CalculateAllAversions turns them into stored aversions per ray index, and the desire
// methods derive steering wishes from those. Both steps depend on values kept from the previous
// call, so the order and number of calls decide the result. The single aversion formulas are
// static and are tested without that memory.
class EarlierSensorTest : public ::testing::Test {
protected:
    EarlierSensorTest() { registerGameLayers(); }
    engine::Engine engine_;
    Vehicle01 car{engine_.createObject("Car")};
    // The analysis receives the car's address, so the car must be declared above it and outlive
    // it.
    SensorAnalysis sensors{nullptr, &car};
};

TEST_F(EarlierSensorTest, ABorderOutOfSightFadesByThreeTenthsPerCall) {
    // A border hit at distance 0.5 stores the full aversion of 1 under ray 3, the starting point
    // for the fading below.
    sensors.CalculateAllAversions({{3, KIRaycastResult(true, 0.5f, 0.0f, 18.0f)}}, {}, 10.0f);
    EXPECT_FLOAT_EQ(sensors.RadarAversions.at(3), 1.0f);
    const std::map<int, KIRaycastResult> nothing = {{3, KIRaycastResult(false)}};
    // The last step from 0.1 would reach -0.2 but stops at 0, and a further call leaves it there.
    for (float expected : {0.7f, 0.4f, 0.1f, 0.0f, 0.0f}) {
        sensors.CalculateAllAversions(nothing, {}, 10.0f);
        EXPECT_NEAR(sensors.RadarAversions.at(3), expected, 1e-5f);
    }
    // A border seen again takes its aversion at once.
    sensors.CalculateAllAversions({{3, KIRaycastResult(true, 0.25f, 0.0f, 18.0f)}}, {}, 10.0f);
    EXPECT_FLOAT_EQ(sensors.RadarAversions.at(3), 1.0f);
}

TEST_F(EarlierSensorTest, OpponentAheadInTheZone) {
    struct Case {
        float distance, x, z, expected;
    } cases[] = {
        {3.05f, 0.0f, 3.05f, 1.0f},  // nearer than 3.1 m: turn away now
        {2.5f, 1.0f, 2.3f, 1.0f},
        {3.05f, 5.0f, 3.05f, 0.0f},  // beside the risk zone
        {1.9f, 0.0f, 1.9f, 0.0f},    // not ahead of the bonnet
    };
    for (const auto& c : cases) {
        // The values are the distance, the closing speed, the position relative to the car and a
        // flag that must be true for any aversion here.
        const KIOpponentDetectionResult r(c.distance, -2.0f, {c.x, 0.0f, c.z}, true);
        EXPECT_FLOAT_EQ(SensorAversionCalculator::CalcAversion_Opponent_InFront(r, 10.0f, car).aversion, c.expected)
            << c.distance << " at x " << c.x;
    }
    const KIOpponentDetectionResult further(8.0f, -2.0f, {0.0f, 0.0f, 8.0f}, true);
    const float a = SensorAversionCalculator::CalcAversion_Opponent_InFront(further, 10.0f, car).aversion;
    // Only the range is checked: at 8 m the aversion has begun but is not yet full.
    EXPECT_GT(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    const KIOpponentDetectionResult leaving(3.0f, -2.0f, {0.0f, 0.0f, 3.0f}, false);
    // At 3 m this opponent would count fully, yet the false flag alone brings the aversion to 0.
    EXPECT_FLOAT_EQ(SensorAversionCalculator::CalcAversion_Opponent_InFront(leaving, 10.0f, car).aversion, 0.0f);
}

TEST_F(EarlierSensorTest, NoOpponentsResetBothStoredDesires) {
    // Both stored desires start away from 0, so that the zeros at the end show a reset and not an
    // untouched default.
    sensors.lastDesire_Overtake = 0.5f;
    sensors.lastDesireOpponentCrashProtection = -0.4f;
    sensors.CalculateAllAversions({}, {}, 10.0f);
    EXPECT_FLOAT_EQ(sensors.CalculateDesire_Opponent_Overtake(), 0.0f);
    const auto ocp = sensors.CalculateDesire_Opponent_CrashProtection();
    EXPECT_FLOAT_EQ(ocp.desire, 0.0f);
    EXPECT_FLOAT_EQ(ocp.totalDesires, 0.0f);
    EXPECT_FLOAT_EQ(sensors.lastDesire_Overtake, 0.0f);
    EXPECT_FLOAT_EQ(sensors.lastDesireOpponentCrashProtection, 0.0f);
}

TEST_F(EarlierSensorTest, SideCrashDesireSteersAwayAndKeepsThirtyPercentWhenBalanced) {
    // Rays -2 and 2 cancel out, and the full aversion straight ahead pushes to neither side, so
    // the target is 0. Each call keeps 30 % of the stored desire: 0.5 becomes 0.15, then 0.045.
    // The second call works on the result of the first.
    sensors.RadarAversions = {{-2, 0.6f}, {0, 1.0f}, {2, 0.6f}};
    sensors.lastDesireRadarSideCrashProtection = 0.5f;
    EXPECT_NEAR(sensors.CalculateDesire_Track_CrashProtection(), 0.15f, 1e-6f);
    EXPECT_NEAR(sensors.CalculateDesire_Track_CrashProtection(), 0.045f, 1e-6f);
    // A border on the left only: the target is positive (steer right), reached 70 % per call.
    sensors.RadarAversions = {{-2, 0.9f}, {-5, 0.3f}};
    sensors.lastDesireRadarSideCrashProtection = 0.0f;
    // With nothing stored, the first call yields 70 % of the target 0.2, which is 0.14.
    EXPECT_NEAR(sensors.CalculateDesire_Track_CrashProtection(), 0.7f * 0.2f, 1e-6f);
}

TEST_F(EarlierSensorTest, TrackBorderAversionTable) {
    struct Case {
        bool hit;
        float distance, closing, speed, expected;
    } cases[] = {
        {false, 5.0f, -3.0f, 10.0f, 0.0f},
        {true, 0.0f, 0.0f, 10.0f, 1.0f},   // touching the border
        {true, 50.0f, 0.0f, 10.0f, 0.21f},  // 0.4 x 0.5 + 0.01
        {true, 50.0f, -5.0f, 10.0f, 0.3975f},  // closing in at half the speed
        {true, 100.0f, -10.0f, 0.0f, 0.005f},
    };
    for (const auto& c : cases) {
        KIRaycastResult r(c.hit, c.distance, c.closing, 0.0f);
        EXPECT_NEAR(SensorAversionCalculator::CalculateAversion_Radar_TrackBorders(r, c.speed), c.expected, 1e-4f)
            << c.distance << " closing " << c.closing;
    }
}

}  // namespace
