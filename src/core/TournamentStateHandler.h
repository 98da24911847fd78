// One running tournament: its three tracks with directions, the current one, and the points by
// place that accumulate in the game flow's participant records.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/GameParticipant.h"
#include "core/RaceDirection.h"

class RaceParticipant;

class TournamentStateHandler {
public:
    using MapAndDirection = std::pair<AvailableMaps, RaceDirection>;

    // `gameParticipants` is the game flow's own list; points are added to its records.
    TournamentStateHandler(std::vector<MapAndDirection> tournamentMapsAndDirections,
                           std::vector<GameParticipant>* gameParticipants);

    // Adds one race's points by place: finishers by race time first, then the others by rank.
    void UpdateScoreOfGameParticipants(const std::vector<const RaceParticipant*>& raceParticipantsSortedByRank);
    std::vector<GameParticipant> getGameParticipantsSortedByPoints() const;
    bool isLastMap() const;
    MapAndDirection getCurrentMapAndDirection() const;
    // Throws std::logic_error "This is the last map of the tournament" on the last track.
    MapAndDirection getNextMapAndDirection();
    void UpdateStartPositions();
    int32_t GetRankOfMainPlayer() const;
    int32_t GetNumberOfRaces() const { return static_cast<int32_t>(_tournamentMapsAndDirections.size()); }
    int32_t CurrentMapIndex() const { return currentMap; }

private:
    std::vector<MapAndDirection> _tournamentMapsAndDirections;
    int32_t currentMap = 0;
    std::vector<GameParticipant>* gameParticipants;
    std::array<int32_t, 8> points{10, 8, 6, 4, 3, 2, 1, 0};
};
