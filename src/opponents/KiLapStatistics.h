// One lap of one opponent: its labels, times on the race clock, and how often and where the
// supervisor had to put it back on the track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "opponents/RespawnReason.h"
#include "vehicles/AvailableVehicles.h"

class KiLapStatistics {
public:
    // The start time is Clock::Now() (or the given ms).
    KiLapStatistics(AvailableMaps map, RaceDirection direction, int32_t startOption, AvailableVehicles vehicle);
    KiLapStatistics(AvailableMaps map, RaceDirection direction, int32_t startOption, AvailableVehicles vehicle,
                    int64_t startTime_ms);

    void LapFinished();
    void LapFinished(int64_t endTime_ms);
    // Counts the respawn; a reason outside the three kinds counts only in the total.
    void HadToRespawn(RespawnReason reason, const glm::vec3& position);
    std::string ToString() const;

    AvailableMaps Map() const { return _map; }
    RaceDirection Direction() const { return _direction; }
    int32_t StartOption() const { return _startOption; }
    AvailableVehicles Vehicle() const { return _vehicle; }
    int64_t EndTime() const { return _endTime; }
    int64_t LapTime() const { return _lapTime; }
    int32_t RespawnCounter() const { return _respawnCounter; }
    int32_t TooLongToReachCheckpointCounter() const { return _tooLongToReachCheckpointCounter; }
    int32_t TooSlowCounter() const { return _tooSlowCounter; }
    int32_t FellOfMapCounter() const { return _fellOfMapCounter; }
    const std::vector<glm::vec3>& TooLongToReachCheckpointPositions() const { return _tooLongToReachCheckpointPositions; }
    const std::vector<glm::vec3>& TooSlowPositions() const { return _tooSlowPositions; }
    const std::vector<glm::vec3>& FellOfMapPositions() const { return _fellOfMapPositions; }

private:
    AvailableMaps _map;
    RaceDirection _direction;
    int32_t _startOption;
    AvailableVehicles _vehicle;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    int64_t _lapTime = 0;
    int32_t _respawnCounter = 0;
    int32_t _tooLongToReachCheckpointCounter = 0;
    int32_t _tooSlowCounter = 0;
    int32_t _fellOfMapCounter = 0;
    std::vector<glm::vec3> _tooLongToReachCheckpointPositions;
    std::vector<glm::vec3> _tooSlowPositions;
    std::vector<glm::vec3> _fellOfMapPositions;
};
