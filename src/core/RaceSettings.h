// The race settings of the test scenes' debug data.
#pragma once

#include <cstdint>

#include "core/GameMode.h"
#include "core/MapSelectionMode.h"

// The accessors share their names with the enums they return, so inside the class those types need
// the leading :: to be found.
class RaceSettings {
public:
    ::MapSelectionMode MapSelectionMode() const { return _mapSelectionMode; }
    ::GameMode GameMode() const { return _gameMode; }
    int32_t TotalRaces() const { return _totalRaces; }

    ::MapSelectionMode _mapSelectionMode = ::MapSelectionMode::RANDOM;
    ::GameMode _gameMode = ::GameMode::TOURNAMENT;
    int32_t _totalRaces = 0;
};
