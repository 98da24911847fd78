/*
 * Keeps the standings of one tournament in participant records it does not own: points go straight
 * into the list behind the pointer, while ranks and start positions are worked out from a freshly
 * sorted copy. After a race, UpdateScoreOfGameParticipants has to run before UpdateStartPositions
 * and GetRankOfMainPlayer, or they still reflect the standing before it. Only
 * getNextMapAndDirection moves on to another track.
 */
#include "core/TournamentStateHandler.h"

#include <algorithm>
#include <stdexcept>

#include "core/RaceParticipant.h"
#include "engine/core/Log.h"

// The list must outlive this handler. A null pointer is accepted: scoring logs an error, the
// standings are empty and the main player's rank is 0.
TournamentStateHandler::TournamentStateHandler(std::vector<MapAndDirection> tournamentMapsAndDirections,
                                               std::vector<GameParticipant>* participants)
    : _tournamentMapsAndDirections(std::move(tournamentMapsAndDirections)), gameParticipants(participants) {}

void TournamentStateHandler::UpdateScoreOfGameParticipants(
    const std::vector<const RaceParticipant*>& raceParticipantsSortedByRank) {
    if (!gameParticipants) {
        engine::Log::error("There are no tournament participants");
        return;
    }
    // The position in the argument alone decides the points: the first entry earns 10, the second
    // 8, the third 6.
    for (size_t place = 0; place < raceParticipantsSortedByRank.size(); ++place) {
        const RaceParticipant* raced = raceParticipantsSortedByRank[place];
        // Matched by ID because the two lists are ordered differently.
        auto it = std::find_if(gameParticipants->begin(), gameParticipants->end(),
                               [raced](const GameParticipant& g) { return g.ID() == raced->ID; });
        // An unknown racer still uses up its place, so those behind it do not move up in points.
        if (it == gameParticipants->end()) {
            engine::Log::error("There was no tournament Participant with this id found");
            continue;
        }
        // Races hold at most six participants; a place beyond the table earns nothing.
        const int32_t earned = place < points.size() ? points[place] : 0;
        it->AddPointsAndSetTime(earned, raced->raceTime);
    }
}

std::vector<GameParticipant> TournamentStateHandler::getGameParticipantsSortedByPoints() const {
    std::vector<GameParticipant> sorted = gameParticipants ? *gameParticipants : std::vector<GameParticipant>{};
    // Stable: equal points keep the participant list's order (the player first, then by ID).
    std::stable_sort(sorted.begin(), sorted.end(), [](const GameParticipant& a, const GameParticipant& b) {
        // Must stay a strict comparison: with >= equal totals would break the ordering
        // std::stable_sort requires.
        return a.TotalTournamentPoints() > b.TotalTournamentPoints();
    });
    return sorted;
}

// With three tracks this is true at index 2; with an empty list it is false, as 1 is not 0.
bool TournamentStateHandler::isLastMap() const {
    return currentMap + 1 == static_cast<int32_t>(_tournamentMapsAndDirections.size());
}

TournamentStateHandler::MapAndDirection TournamentStateHandler::getCurrentMapAndDirection() const {
    return _tournamentMapsAndDirections.at(static_cast<size_t>(currentMap));
}

TournamentStateHandler::MapAndDirection TournamentStateHandler::getNextMapAndDirection() {
    // Checked before the increment, so a refused call leaves the current track unchanged.
    if (isLastMap()) throw std::logic_error("This is the last map of the tournament");
    ++currentMap;
    return getCurrentMapAndDirection();
}

// Start positions count from 0: the leader gets 0, the second 1.
void TournamentStateHandler::UpdateStartPositions() {
    if (!gameParticipants) return;
    const auto standings = getGameParticipantsSortedByPoints();
    for (auto& participant : *gameParticipants)
        for (size_t i = 0; i < standings.size(); ++i)
            if (standings[i].ID() == participant.ID()) participant.SetStartPosition(static_cast<int32_t>(i));
}

// The main player is the participant with ID 0. Ranks count from 1, so index 2 gives 3; a result
// of 0 means that no such participant was found.
int32_t TournamentStateHandler::GetRankOfMainPlayer() const {
    const auto standings = getGameParticipantsSortedByPoints();
    for (size_t i = 0; i < standings.size(); ++i)
        if (standings[i].ID() == 0) return static_cast<int32_t>(i) + 1;
    return 0;
}
