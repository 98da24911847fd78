// Clock::Now(): the game's time stamps, whole milliseconds since 1970-01-01 UTC.
// Real runs read a steady clock anchored to the wall clock at start, so changing the system
// clock mid-race cannot corrupt race times. Headless runs use simulated time (the anchor plus
// the engine's unscaled time), so a race simulated faster than real time still times correctly.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Clock {
public:
    static int64_t Now();

    // Installs a time source returning ms since 1970; an empty function restores the real clock.
    static void setSource(std::function<int64_t()> source);
    // The wall-clock time (ms since 1970) the process started at; the anchor of both sources.
    static int64_t anchorMs();
};

}  // namespace engine
