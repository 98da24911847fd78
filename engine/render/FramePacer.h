// Holds the loop to a target frame rate by sleeping until each frame's deadline. A frame that
// runs late restarts the schedule instead of rushing the next frames to catch up.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Sleeps until the next frame is due at `fps` frames per second; fps <= 0 returns at once.
    void wait(int fps);
    // The deadline the next call waits for, given it is now `now` (exposed for tests).
    Clock::time_point schedule(int fps, Clock::time_point now);

private:
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace engine
