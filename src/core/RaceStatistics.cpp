/*
 * Adds results to the stored lists and searches them for the best rank. An addition locks the
 * folder, rereads the file, merges in results still waiting from failed saves, appends the new one
 * and writes everything back. The waiting lists are emptied only after a successful save. The
 * searches read the lists in memory and do not touch the disk.
 */
#include "core/RaceStatistics.h"

#include <algorithm>

#include "core/SavingSystem.h"
#include "engine/core/Log.h"
#include "engine/storage/FolderLock.h"

namespace {

// Lowest rank wins; a later result must be strictly better to replace an earlier one.
template <class Result, class Matches>
std::optional<Result> bestOf(const std::vector<Result>& results, Matches matches) {
    const Result* best = nullptr;
    // The strict comparison keeps the earliest of equal ranks: for ranks 3, 1, 1 the second entry
    // is returned.
    for (const Result& result : results)
        if (matches(result) && (!best || result.Rank() < best->Rank())) best = &result;
    if (!best) return std::nullopt;
    engine::Log::info("Best Rank for this configuration: {}", best->Rank());
    return *best;
}

}  // namespace

template <class Append>
bool RaceStatistics::appendAndSave(Append append) {
    std::filesystem::path path;
    // Held until the function returns, so the read, the append and the save happen under one lock.
    // Without a file path no lock is taken.
    std::optional<engine::storage::FolderLock> lock;
    if (SavingSystem::filePath(GetFilename(), path)) lock.emplace(path.parent_path());
    bool read = false;
    const RaceStatistics onDisk = SavingSystem::Read<RaceStatistics>(read);
    // When the read fails, the lists in memory stay as they are. They already contain the unsaved
    // results, so merging those in here would double them.
    if (read) {
        // What is on disk now (ours and any other game's), plus what this run could not save yet.
        raceResultsSingleRace = onDisk.raceResultsSingleRace;
        raceResultsSingleRace.insert(raceResultsSingleRace.end(), unsavedSingleRace_.begin(), unsavedSingleRace_.end());
        raceResultsTournament = onDisk.raceResultsTournament;
        raceResultsTournament.insert(raceResultsTournament.end(), unsavedTournament_.begin(), unsavedTournament_.end());
    }
    // Must come after the reload, which replaces both lists and would discard a result appended
    // earlier.
    append();
    if (SavingSystem::Save(*this)) {
        // Now on disk, these would be added a second time by the next reload if they stayed here.
        unsavedSingleRace_.clear();
        unsavedTournament_.clear();
        return true;
    }
    return false;
}

bool RaceStatistics::AddRaceResultSingleRace(const SingleRaceResultsInformation& resultsInformation) {
    // The result goes into the list that is saved and into the waiting list. If the save fails,
    // the next call's reload drops it from the first and restores it from the second.
    return appendAndSave([&] {
        raceResultsSingleRace.push_back(resultsInformation);
        unsavedSingleRace_.push_back(resultsInformation);
    });
}

bool RaceStatistics::AddRaceResultTournament(const TournamentResultsInformation& resultsInformation) {
    return appendAndSave([&] {
        raceResultsTournament.push_back(resultsInformation);
        unsavedTournament_.push_back(resultsInformation);
    });
}

// std::erase_if returns how many entries it removed, which feeds the warning directly; a list with
// nothing removed logs nothing.
void RaceStatistics::validateAfterRead() {
    const auto dropped = [](const char* list, std::size_t count) {
        if (count > 0) engine::Log::warning("storage: {} impossible entries of {} dropped", count, list);
    };
    dropped("raceResultsSingleRace", std::erase_if(raceResultsSingleRace, [](const SingleRaceResultsInformation& r) {
                return r.Rank() < 1 || r.TimeOfRace() < 0 || r.LapCount() < 1;
            }));
    dropped("raceResultsTournament", std::erase_if(raceResultsTournament, [](const TournamentResultsInformation& r) {
                return r.Rank() < 1 || r.NumberOfRaces() < 1;
            }));
}

std::optional<SingleRaceResultsInformation> RaceStatistics::GetBestRaceTimeSingleRace(
    std::string_view mapInternalName, RaceDirection direction, std::string_view kiInternalName,
    int32_t lapCount) const {
    return bestOf(raceResultsSingleRace, [&](const SingleRaceResultsInformation& r) {
        return r.MapInternalName() == mapInternalName && r.Direction() == direction &&
               r.KiInternalName() == kiInternalName && r.LapCount() == lapCount;
    });
}

std::optional<TournamentResultsInformation> RaceStatistics::GetBestRaceTimeTournament(
    std::string_view kiInternalName) const {
    // Only the KI name has to match. Tournaments with different numbers of races compete on rank
    // alone, so a first place over 3 races beats a second place over 5.
    return bestOf(raceResultsTournament,
                  [&](const TournamentResultsInformation& r) { return r.KiInternalName() == kiInternalName; });
}
