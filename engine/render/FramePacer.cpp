// Frame-rate pacing.
#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::time_point FramePacer::schedule(int fps, Clock::time_point now) {
    if (fps <= 0) {
        started_ = false;
        return now;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // First frame, or more than a whole frame late: start counting from now.
    if (!started_ || now > next_ + period) {
        next_ = now;
        started_ = true;
    }
    const auto due = next_;
    next_ += period;
    return due;
}

void FramePacer::wait(int fps) {
    const auto due = schedule(fps, Clock::now());
    if (due > Clock::now()) std::this_thread::sleep_until(due);
}

}  // namespace engine
