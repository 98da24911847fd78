/*
 * Builds the result of a race that has just ended, passing the rank to the base class and taking
 * the version itself instead of from the caller.
 */
#include "core/SingleRaceResultsInformation.h"

#include <utility>

#include "core/GameVersion.h"

// The lap count, time and rank are all integers that convert silently, so swapped arguments would
// still compile.
SingleRaceResultsInformation::SingleRaceResultsInformation(std::string mapInternalName, RaceDirection direction,
                                                           std::string kiInternalName, int32_t lapCount,
                                                           int64_t timeOfRace_ms, int32_t rank)
    : ResultsInformation(rank),
      _timeOfRace(timeOfRace_ms),
      _mapInternalName(std::move(mapInternalName)),
      _direction(direction),
      _kiInternalName(std::move(kiInternalName)),
      _lapCount(lapCount),
      _versionNumber(game::versionString()) {}
