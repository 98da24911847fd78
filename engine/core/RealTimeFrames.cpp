#include "engine/core/RealTimeFrames.h"

#include <algorithm>

namespace engine {

RealTimeFrames::RealTimeFrames(int framesPerSecond, double maxFrameSeconds)
    : framesPerSecond_(std::max(framesPerSecond, 0)), maxFrameSeconds_(maxFrameSeconds), last_(SteadyClock::now()) {}

double RealTimeFrames::nextFrame() {
    // The pacer skips ahead after a late frame instead of rushing a burst of frames to catch up.
    pacer_.wait(framesPerSecond_);
    const auto now = SteadyClock::now();
    const double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return std::min(seconds, maxFrameSeconds_);
}

}  // namespace engine
