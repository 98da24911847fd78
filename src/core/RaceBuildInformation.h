// What a race scene needs to build one race; fixed once made.
#pragma once

#include <cstdint>

#include "core/AvailableMaps.h"
#include "core/GameMode.h"
#include "core/RaceDirection.h"
#include "core/SingleMultiPlayerMode.h"
#include "opponents/AvailableKis.h"

// Carries the choices for one race as plain values: the constructor copies each argument in
// unchecked, and the const getters are the way to read them back, so a holder can pass it on by
// value.
class RaceBuildInformation {
public:
    // The leading :: names the global enums, because inside the class SingleMultiPlayerMode and
    // GameMode are also getters, which hide the types of the same name.
    RaceBuildInformation(::SingleMultiPlayerMode singleMultiPlayerMode, int32_t numberOfLaps, ::GameMode gameMode,
                         RaceDirection direction, AvailableMaps map, AvailableKis kiType)
        : singleMultiPlayerMode(singleMultiPlayerMode),
          numberOfLaps(numberOfLaps),
          gameMode(gameMode),
          direction(direction),
          map(map),
          kiType(kiType) {}

    ::SingleMultiPlayerMode SingleMultiPlayerMode() const { return singleMultiPlayerMode; }
    int32_t NumberOfLaps() const { return numberOfLaps; }
    ::GameMode GameMode() const { return gameMode; }
    RaceDirection Direction() const { return direction; }
    AvailableMaps Map() const { return map; }
    AvailableKis KiType() const { return kiType; }

private:
    ::SingleMultiPlayerMode singleMultiPlayerMode;
    int32_t numberOfLaps;
    ::GameMode gameMode;
    RaceDirection direction;
    AvailableMaps map;
    AvailableKis kiType;
};
