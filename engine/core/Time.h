// The engine's time counters for the current frame and physics step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;  // seconds: physics runs at 50 Hz
    static constexpr double kFixedStepSeconds = 0.02;  // the same step for the time accounts, kept exact

    int64_t frameCount = 0;      // rendered frames completed before this one
    int64_t fixedStepCount = 0;  // physics steps completed
    float unscaledDeltaTime = 0.0f;  // seconds of real (or simulated real) time this frame
    float timeScale = 1.0f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // unscaled seconds since start
    // Unscaled seconds of the frames that ran with a time scale above 0: real time that stops
    // while the game is paused, for timed windows a pause must not use up.
    double activeTime = 0.0;
    double fixedTime = 0.0;     // scaled seconds of physics simulated so far
    bool inFixedStep = false;

    // Inside a fixed step this is the fixed step, as components expect; otherwise the scaled frame time.
    float deltaTime() const { return inFixedStep ? kFixedDeltaTime : frameDeltaTime; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    double realtimeSinceStartup() const { return unscaledTime; }

    float frameDeltaTime = 0.0f;  // scaled seconds this frame
};

}  // namespace engine
