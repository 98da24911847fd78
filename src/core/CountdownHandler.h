// The state of one race countdown: whether it runs, is held by a pause or is over, and the Clock
// moment (ms) at which it reaches zero.
#pragma once

#include <cstdint>

class CountdownHandler {
public:
    enum class CountdownState : int32_t { INACTIVE = 0, ACTIVE = 1, PAUSED = 2, ENDED = 3 };

    // A running countdown that reaches zero at startTime_ms (Clock::Now ms).
    static CountdownHandler GenerateRunningCountdown(int64_t startTime_ms);

    // ms left while running (negative once passed), 10000 while paused, 0 otherwise.
    int64_t CheckRemainingTime() const;
    // A running countdown whose moment has come becomes ENDED (StartTime -1); returns the state.
    CountdownState CheckState();

    CountdownState State() const { return state; }
    void SetState(CountdownState value) { state = value; }
    int64_t StartTime() const { return startTime; }
    void SetStartTime(int64_t value_ms) { startTime = value_ms; }

private:
    CountdownState state = CountdownState::INACTIVE;
    int64_t startTime = -1;  // Clock::Now ms; -1 when none
};
