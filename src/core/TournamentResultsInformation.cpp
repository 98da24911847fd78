/*
 * Builds the result of a finished tournament, stamped with the running game's version.
 */
#include "core/TournamentResultsInformation.h"

#include <utility>

#include "core/GameVersion.h"

// In each initialiser the outer name is the member and the inner one the parameter.
TournamentResultsInformation::TournamentResultsInformation(int32_t numberOfRaces, int32_t rank,
                                                           std::string kiInternalName)
    : ResultsInformation(rank),
      numberOfRaces(numberOfRaces),
      kiInternalName(std::move(kiInternalName)),
      versionNumber(game::versionString()) {}
