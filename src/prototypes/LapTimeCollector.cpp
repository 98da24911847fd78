/*
 * Collects lap times in one growing list and logs a summary whenever a full group of carsPerTrack
 * times has come in, comparing all times with the first and the latest group.
 */
#include "prototypes/LapTimeCollector.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr const char* kSeparator = "----------------------------";

// An empty span logs zeros, since there is no element to dereference and no count to divide by.
void logBlock(std::span<const float> times) {
    const float sum = std::accumulate(times.begin(), times.end(), 0.0f);
    engine::Log::info("Avg Time: {}", times.empty() ? 0.0f : sum / static_cast<float>(times.size()));
    engine::Log::info("Max Time: {}", times.empty() ? 0.0f : *std::max_element(times.begin(), times.end()));
    engine::Log::info("Min Time: {}", times.empty() ? 0.0f : *std::min_element(times.begin(), times.end()));
    engine::Log::info("{}", kSeparator);
    engine::Log::info("{}", kSeparator);
}

}  // namespace

void LapTimeCollector::saveLapTime(float time) {
    allLapTimes.push_back(time);
    // The test for 1 comes first because it also prevents a modulo by zero.
    if (carsPerTrack >= 1 && allLapTimes.size() % static_cast<size_t>(carsPerTrack) == 0) printResults();
}

void LapTimeCollector::printResults() const {
    if (carsPerTrack < 1) return;
    const std::string& name = object().name();
    const std::span<const float> all(allLapTimes);
    // Limits the group to what exists, so a call before the first full group stays in range. With
    // 12 times and groups of 6, "first" is times 1 to 6 and "current" 7 to 12.
    const size_t block = std::min(all.size(), static_cast<size_t>(carsPerTrack));
    engine::Log::info("-------RESULT_ALL_{}-------", name);
    logBlock(all);
    engine::Log::info("-------RESULT_FIRST_{}--------", name);
    engine::Log::info("{}", name);
    logBlock(all.first(block));
    engine::Log::info("-------RESULT_CURRENT_{}-------", name);
    engine::Log::info("{}", name);
    logBlock(all.last(block));
}
