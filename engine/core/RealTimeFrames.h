// The frames of a run on the real clock: the windowed loop measures its frames (vertical sync
// paces them); a headless run that has to keep step with the real world (a race against another
// machine, a link to an outside program) also sleeps until each frame is due. Pair it with
// EngineOptions::realTimeClock so that Clock::Now reads real time as well.
#pragma once

#include <chrono>

#include "engine/render/FramePacer.h"

namespace engine {

class RealTimeFrames {
public:
    // framesPerSecond: the rate to sleep to (0: do not sleep, only measure).
    // maxFrameSeconds: the longest frame handed on, so a stall (debugger, a dragged window,
    // a stopped process) counts as one short hitch, not as minutes of game.
    explicit RealTimeFrames(int framesPerSecond = 0, double maxFrameSeconds = 0.25);

    // Waits until the next frame is due and returns the real seconds since the previous call
    // (the first call: since construction), at most maxFrameSeconds.
    double nextFrame();

private:
    using SteadyClock = std::chrono::steady_clock;
    int framesPerSecond_;
    double maxFrameSeconds_;
    FramePacer pacer_;
    SteadyClock::time_point last_;
};

}  // namespace engine
