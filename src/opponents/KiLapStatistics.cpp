/*
 * Keeps the record of one lap: the start time is fixed on construction, respawns are added as they
 * happen, and finishing the lap derives its duration. The overloads without a time read the engine
 * clock and pass it on, so a caller can also supply its own milliseconds.
 */
#include "opponents/KiLapStatistics.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

KiLapStatistics::KiLapStatistics(AvailableMaps map, RaceDirection direction, int32_t startOption, AvailableVehicles vehicle)
    : KiLapStatistics(map, direction, startOption, vehicle, engine::Clock::Now()) {}

KiLapStatistics::KiLapStatistics(AvailableMaps map, RaceDirection direction, int32_t startOption, AvailableVehicles vehicle,
                                 int64_t startTime_ms)
    : _map(map), _direction(direction), _startOption(startOption), _vehicle(vehicle), _startTime(startTime_ms) {}

void KiLapStatistics::LapFinished() { LapFinished(engine::Clock::Now()); }

// Start 12000 and end 75500 give a lap time of 63500 ms. A second call overwrites both values, and
// until the first one they are 0.
void KiLapStatistics::LapFinished(int64_t endTime_ms) {
    _endTime = endTime_ms;
    _lapTime = _endTime - _startTime;
}

void KiLapStatistics::HadToRespawn(RespawnReason reason, const glm::vec3& position) {
    engine::Log::info("Had to respawn. Reason: {}", enumName(reason));
    // Counted before the switch, which has no default, so the total can't fall below the sum of
    // the three kinds.
    ++_respawnCounter;
    switch (reason) {
        case RespawnReason::FELL_OF_MAP:
            ++_fellOfMapCounter;
            _fellOfMapPositions.push_back(position);
            break;
        case RespawnReason::TOO_SLOW:
            ++_tooSlowCounter;
            _tooSlowPositions.push_back(position);
            break;
        case RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT:
            ++_tooLongToReachCheckpointCounter;
            _tooLongToReachCheckpointPositions.push_back(position);
            break;
    }
}

// Leaves out the labels, the start and end times and the positions.
std::string KiLapStatistics::ToString() const {
    return "_lapTime: " + std::to_string(_lapTime) + ", _fellOfMapCounter: " + std::to_string(_fellOfMapCounter) +
           ", _tooLongToReachCheckpointCounter: " + std::to_string(_tooLongToReachCheckpointCounter) +
           ", _tooSlowCounter: " + std::to_string(_tooSlowCounter) + ", _respawnCounter: " + std::to_string(_respawnCounter);
}
