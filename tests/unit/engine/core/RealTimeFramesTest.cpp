// The real-time pacer: frames are never shorter than asked, and a stall is handed on as one
// short frame, not as a burst of catch-up frames or minutes of game.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/RealTimeFrames.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

TEST(RealTimeFrames, PacedFramesLastAtLeastTheirLengthAndReportTheRealTime) {
    const auto start = SteadyClock::now();
    engine::RealTimeFrames pacer(100);
    double reported = 0.0;
    for (int i = 0; i < 10; ++i) reported += pacer.nextFrame();
    const double elapsed = secondsSince(start);
    // Only lower bounds: a loaded machine may sleep longer, never shorter.
    EXPECT_GE(elapsed, 0.0895);  // the first frame is due at once
    EXPECT_LE(reported, elapsed + 1e-6);
    EXPECT_GE(reported, 0.0895);
}

TEST(RealTimeFrames, AStallIsOneClampedFrameThenPacingResumes) {
    engine::RealTimeFrames pacer(100, 0.05);
    pacer.nextFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_DOUBLE_EQ(pacer.nextFrame(), 0.05);
    // After the stall the next frame still waits its full length instead of running at once to
    // make up for the lost ones.
    const auto start = SteadyClock::now();
    pacer.nextFrame();
    EXPECT_GE(secondsSince(start), 0.0095);
}

TEST(RealTimeFrames, WithoutAFrameLengthItOnlyMeasures) {
    engine::RealTimeFrames pacer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double first = pacer.nextFrame();
    EXPECT_GE(first, 0.0195);
    EXPECT_LE(first, 0.25);
}

}  // namespace

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace {

TEST(RealTimeFrames, ARealTimeHeadlessEngineLeavesTheClockOnRealTime) {
    for (const bool realTime : {false, true}) {
        engine::EngineOptions options;
        options.realTimeClock = realTime;
        engine::Engine engine(options);
        const int64_t before = engine::Clock::Now();
        engine.runFrame(60.0);  // a minute of simulated frame time
        const int64_t advanced = engine::Clock::Now() - before;
        if (realTime)
            EXPECT_LT(advanced, 30000) << "the real clock does not jump with the frames";
        else
            EXPECT_GE(advanced, 60000) << "simulated time follows the frames";
    }
}

}  // namespace
