// Gathers the lap times of a test track's cars and, after every `carsPerTrack`-th time, logs the
// average, slowest and fastest of all times, of the first `carsPerTrack` and of the last ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

class LapTimeCollector : public engine::Component {
public:
    std::vector<float> allLapTimes;
    int32_t carsPerTrack = 6;  // under 1 nothing is ever printed

    void onStart() override { allLapTimes.clear(); }
    void saveLapTime(float time);
    void printResults() const;
};
