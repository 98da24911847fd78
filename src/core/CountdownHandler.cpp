// The race countdown's state holder.
#include "core/CountdownHandler.h"

#include "engine/core/Clock.h"

namespace {
// What a paused countdown reports as time left: long enough that nothing treats it as ending.
constexpr int64_t kRemainingWhilePaused_ms = 10000;
}  // namespace

CountdownHandler CountdownHandler::GenerateRunningCountdown(int64_t startTime_ms) {
    CountdownHandler handler;
    handler.state = CountdownState::ACTIVE;
    handler.startTime = startTime_ms;
    return handler;
}

int64_t CountdownHandler::CheckRemainingTime() const {
    switch (state) {
        case CountdownState::ACTIVE:
            return startTime - engine::Clock::Now();
        case CountdownState::PAUSED:
            return kRemainingWhilePaused_ms;
        default:
            return 0;
    }
}

CountdownHandler::CountdownState CountdownHandler::CheckState() {
    if (state == CountdownState::ACTIVE && startTime - engine::Clock::Now() <= 0) {
        state = CountdownState::ENDED;
        startTime = -1;
    }
    return state;
}
