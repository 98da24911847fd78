// Every stored single-race and tournament result of the player, for the personal bests.
// Stored as "FastetTime.json" (the name is the game's own). Results are only ever appended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISaveable.h"
#include "core/RaceDirection.h"
#include "core/SingleRaceResultsInformation.h"
#include "core/TournamentResultsInformation.h"

class RaceStatistics : public ISaveable {
public:
    const ISaveable& GetSaveableObject() const override { return *this; }
    std::string GetFilename() const override { return "FastetTime"; }

    const std::vector<SingleRaceResultsInformation>& RaceResultsSingleRace() const { return raceResultsSingleRace; }
    void SetRaceResultsSingleRace(std::vector<SingleRaceResultsInformation> results) {
        raceResultsSingleRace = std::move(results);
    }
    const std::vector<TournamentResultsInformation>& RaceResultsTorunament() const { return raceResultsTournament; }
    void SetRaceResultsTorunament(std::vector<TournamentResultsInformation> results) {
        raceResultsTournament = std::move(results);
    }

    // Append and save the statistics file; false (logged) when it could not be written, the
    // result is then kept in memory.
    bool AddRaceResultSingleRace(const SingleRaceResultsInformation& resultsInformation);
    bool AddRaceResultTournament(const TournamentResultsInformation& resultsInformation);

    // The stored result of exactly this set-up (the lap count is part of it) with the lowest rank,
    // the earliest among equal ranks; none when there is no such result.
    std::optional<SingleRaceResultsInformation> GetBestRaceTimeSingleRace(std::string_view mapInternalName,
                                                                          RaceDirection direction,
                                                                          std::string_view kiInternalName,
                                                                          int32_t lapCount) const;
    std::optional<TournamentResultsInformation> GetBestRaceTimeTournament(std::string_view kiInternalName) const;

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("raceResultsSingleRace", raceResultsSingleRace);
        v("raceResultsTournament", raceResultsTournament);
    }

    // Drops stored results no race can have produced (rank below 1, a negative time, no laps or
    // races), with a warning; the valid ones stay.
    void validateAfterRead();

private:
    // Under the data folder's lock: the file is read again, so results another game saved meanwhile
    // are kept, then the new result is appended and the whole is saved.
    template <class Append>
    bool appendAndSave(Append append);

    // Results of this run a failed save could not write yet; they go with the next save.
    std::vector<SingleRaceResultsInformation> unsavedSingleRace_;
    std::vector<TournamentResultsInformation> unsavedTournament_;

    std::vector<SingleRaceResultsInformation> raceResultsSingleRace;
    std::vector<TournamentResultsInformation> raceResultsTournament;
};
