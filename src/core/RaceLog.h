// The start time of a lap. Nothing in the game uses it yet.
#pragma once

#include <cstdint>

class RaceLog {
public:
    void SetTimeCurrentLapStart(int64_t time_ms) { timeCurrentLapStart = time_ms; }
    int64_t GetTimeCurrentLapStart() const { return timeCurrentLapStart; }

private:
    int64_t timeCurrentLapStart = 0;  // Clock::Now ms
};
