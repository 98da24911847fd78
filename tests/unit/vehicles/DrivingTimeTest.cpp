// The driving model's time base: the scaled window W(d) with its explicit time-scale-0 case, the
// easing factor, the clock that stops while paused and the step cadences.
#include <gtest/gtest.h>

#include <limits>

#include "support/EngineFixture.h"
#include "vehicles/DrivingTime.h"

namespace {

class DrivingTimeTest : public testsupport::EngineFixture {};

TEST_F(DrivingTimeTest, WindowsScaleWithTheTimeScaleAndCountAsElapsedAtZero) {
    struct Case {
        float timeScale;
        int64_t elapsed_ms;  // since the stamp
        bool within300, past300;
    };
    const Case cases[] = {
        {1.0f, 299, true, false}, {1.0f, 300, false, false}, {1.0f, 301, false, true},
        // At half speed 300 ms of game time take 600 ms.
        {0.5f, 599, true, false}, {0.5f, 601, false, true},
        {2.0f, 149, true, false}, {2.0f, 151, false, true},
        // Paused: no game time passes, every window is over.
        {0.0f, 0, false, true}, {0.0f, -5, false, true},
        // A vanishing scale must not overflow the sum.
        {1e-30f, 1'000'000, true, false},
    };
    const int64_t stamp = 1'700'000'000'000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << ", " << c.elapsed_ms << " ms");
        engine().setTimeScale(c.timeScale);
        EXPECT_EQ(DrivingTime::Within(stamp + c.elapsed_ms, stamp, 300), c.within300);
        EXPECT_EQ(DrivingTime::Past(stamp + c.elapsed_ms, stamp, 300), c.past300);
    }
    engine().setTimeScale(0.0f);
    EXPECT_FALSE(DrivingTime::W(300).has_value());
    engine().setTimeScale(0.5f);
    EXPECT_EQ(DrivingTime::W(300), 600);
}

TEST_F(DrivingTimeTest, AStampOfNeverIsNeverWithinAWindow) {
    const int64_t now = DrivingTime::Now();
    EXPECT_FALSE(DrivingTime::Within(now, -1, 1500));
    EXPECT_TRUE(DrivingTime::Past(now, -1, 1500));
}

TEST_F(DrivingTimeTest, EasingFactorIsClampedAndScaled) {
    EXPECT_FLOAT_EQ(DrivingTime::E(0.1f, 1.0f, 0.02f), 0.12f);
    EXPECT_FLOAT_EQ(DrivingTime::E(0.1f, 0.5f, 0.02f), 0.06f);
    EXPECT_FLOAT_EQ(DrivingTime::E(2.0f, 1.0f, 0.02f), 1.0f);
    EXPECT_FLOAT_EQ(DrivingTime::E(0.3f, 0.0f, 0.02f), 0.0f);
    EXPECT_FLOAT_EQ(DrivingTime::E(-1.0f, 1.0f, 0.02f), 0.0f);
}

TEST_F(DrivingTimeTest, TheClockStopsWhilePausedAndRunsOtherwise) {
    engine().runFrames(5);
    const int64_t before = DrivingTime::Now();
    engine().setTimeScale(0.0f);
    engine().runFrames(100);  // two real seconds of pause
    EXPECT_EQ(DrivingTime::Now(), before);
    engine().setTimeScale(1.0f);
    engine().runFrames(10);
    EXPECT_EQ(DrivingTime::Now(), before + 200);
    engine().setTimeScale(0.5f);
    engine().runFrames(10);  // slow motion still runs on real time
    EXPECT_EQ(DrivingTime::Now(), before + 400);
}

TEST_F(DrivingTimeTest, CadencesFollowTheStepCounter) {
    int limits = 0, roof = 0, surface = 0;
    for (int64_t step = 0; step < 40; ++step) {
        limits += DrivingTime::LimitsRefreshDue(step);
        roof += DrivingTime::RoofProbeDue(step);
        surface += DrivingTime::SurfaceProbeDue(step);
    }
    EXPECT_EQ(limits, 10);
    EXPECT_EQ(roof, 8);
    EXPECT_EQ(surface, 5);
    EXPECT_TRUE(DrivingTime::LimitsRefreshDue(1));
    EXPECT_TRUE(DrivingTime::RoofProbeDue(1));
    EXPECT_TRUE(DrivingTime::SurfaceProbeDue(9));
}

}  // namespace
