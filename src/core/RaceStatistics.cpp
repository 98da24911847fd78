#include "core/RaceStatistics.h"

#include "core/SavingSystem.h"
#include "engine/core/Log.h"

namespace {

// Lowest rank wins; a later result must be strictly better to replace an earlier one.
template <class Result, class Matches>
std::optional<Result> bestOf(const std::vector<Result>& results, Matches matches) {
    const Result* best = nullptr;
    for (const Result& result : results)
        if (matches(result) && (!best || result.Rank() < best->Rank())) best = &result;
    if (!best) return std::nullopt;
    engine::Log::info("Best Rank for this configuration: {}", best->Rank());
    return *best;
}

}  // namespace

bool RaceStatistics::AddRaceResultSingleRace(const SingleRaceResultsInformation& resultsInformation) {
    raceResultsSingleRace.push_back(resultsInformation);
    return SavingSystem::Save(*this);
}

bool RaceStatistics::AddRaceResultTournament(const TournamentResultsInformation& resultsInformation) {
    raceResultsTournament.push_back(resultsInformation);
    return SavingSystem::Save(*this);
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
    return bestOf(raceResultsTournament,
                  [&](const TournamentResultsInformation& r) { return r.KiInternalName() == kiInternalName; });
}
