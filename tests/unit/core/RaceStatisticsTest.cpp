// Personal bests: only results of exactly the same set-up count, the lowest rank wins and the
// earliest of equal ranks is kept; stored results survive a reload.
#include "core/RaceStatistics.h"

#include <gtest/gtest.h>

#include "core/GameVersion.h"
#include "core/SavingSystem.h"
#include "unit/core/SavedRecordsFixture.h"

namespace records_test {
namespace {

using D = RaceDirection;

class RaceStatisticsTest : public SavedRecordsFixture {};

// Keeps the rows of the tests short. No version number is passed, so a stored one has to come from
// elsewhere.
SingleRaceResultsInformation race(const char* map, D direction, const char* ki, int laps, int64_t time_ms,
                                  int rank) {
    return SingleRaceResultsInformation(map, direction, ki, laps, time_ms, rank);
}

TEST_F(RaceStatisticsTest, BestSingleRaceMatchesTheWholeSetUp) {
    RaceStatistics stats;
    // Three rows match the set-up asked for below, with ranks 2, 2 and 4. The other four differ in
    // one field each and have rank 1, so leaving any of those fields out of the comparison would
    // return a rank 1 result.
    stats.SetRaceResultsSingleRace({
        race("Alpha_Map_006", D::NORMAL, "ki_hard", 3, 200000, 2),  // earliest of the equal ranks
        race("Alpha_Map_006", D::NORMAL, "ki_hard", 3, 150000, 2),
        race("Alpha_Map_006", D::NORMAL, "ki_hard", 2, 90000, 1),     // other lap count
        race("Alpha_Map_006", D::REVERSED, "ki_hard", 3, 80000, 1),   // other direction
        race("Alpha_Map_006", D::NORMAL, "ki_medium", 3, 80000, 1),   // other difficulty
        race("alpha_map_006", D::NORMAL, "ki_hard", 3, 80000, 1),     // names compare exactly
        race("Alpha_Map_006", D::NORMAL, "ki_hard", 3, 250000, 4),
    });
    const auto best = stats.GetBestRaceTimeSingleRace("Alpha_Map_006", D::NORMAL, "ki_hard", 3);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Rank(), 2);
    // The second row is faster at 150000 but has the same rank, so the earlier 200000 stays.
    EXPECT_EQ(best->TimeOfRace(), 200000);  // race times are not compared

    const auto twoLaps = stats.GetBestRaceTimeSingleRace("Alpha_Map_006", D::NORMAL, "ki_hard", 2);
    ASSERT_TRUE(twoLaps);
    EXPECT_EQ(twoLaps->TimeOfRace(), 90000);
    // A set-up without results gives an empty optional, here for an unused lap count and then for
    // an unused map.
    EXPECT_FALSE(stats.GetBestRaceTimeSingleRace("Alpha_Map_006", D::NORMAL, "ki_hard", 1));
    EXPECT_FALSE(stats.GetBestRaceTimeSingleRace("Alpha_Map_005", D::NORMAL, "ki_hard", 3));
    EXPECT_TRUE(log_.contains(engine::LogLevel::Info, "Best Rank for this configuration: 2"));
}

TEST_F(RaceStatisticsTest, BestTournamentIsTheLowestRankOfThatDifficulty) {
    RaceStatistics stats;
    TournamentResultsInformation first(3, 3, "ki_easy");
    // The version text serves as a marker, because first and sameRank are otherwise built from the
    // same values and could not be told apart in the result.
    first.SetVersionNumber("first");
    TournamentResultsInformation sameRank(3, 3, "ki_easy");
    // Rank 1 belongs to another difficulty, so it must not beat the rank 3 entries of "ki_easy".
    stats.SetRaceResultsTorunament({first, TournamentResultsInformation(3, 1, "ki_hard"), sameRank,
                                    TournamentResultsInformation(3, 5, "ki_easy")});
    const auto best = stats.GetBestRaceTimeTournament("ki_easy");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->Rank(), 3);
    EXPECT_EQ(best->VersionNumber(), "first");
    EXPECT_EQ(stats.GetBestRaceTimeTournament("ki_hard")->Rank(), 1);
    EXPECT_FALSE(stats.GetBestRaceTimeTournament("ki_extreme"));
}

TEST_F(RaceStatisticsTest, AddedResultsAreSavedInOrderAndReadBack) {
    RaceStatistics stats;
    // The tournament result is added between two single races to check that saving one list does
    // not disturb the other.
    ASSERT_TRUE(stats.AddRaceResultSingleRace(race("Alpha_Map_008", D::REVERSED, "ki_extreme", 4, 312345, 1)));
    ASSERT_TRUE(stats.AddRaceResultTournament(TournamentResultsInformation(3, 2, "ki_medium")));
    ASSERT_TRUE(stats.AddRaceResultSingleRace(race("Alpha_Map_009", D::NORMAL, "ki_easy", 1, 70000, 6)));

    // Starts as false, so the read has to report success itself.
    bool success = false;
    const RaceStatistics read = SavingSystem::Read<RaceStatistics>(success);
    ASSERT_TRUE(success);
    // Comparing the JSON text covers both lists with their order and all stored fields at once.
    EXPECT_EQ(engine::storage::toJsonString(read), engine::storage::toJsonString(stats));
    ASSERT_EQ(read.RaceResultsSingleRace().size(), 2u);
    // The fields are also checked one by one, since a field missing from the JSON would be missing
    // on both sides of the comparison above.
    const auto& r = read.RaceResultsSingleRace()[0];
    EXPECT_EQ(r.MapInternalName(), "Alpha_Map_008");
    EXPECT_EQ(r.Direction(), D::REVERSED);
    EXPECT_EQ(r.KiInternalName(), "ki_extreme");
    EXPECT_EQ(r.LapCount(), 4);
    EXPECT_EQ(r.TimeOfRace(), 312345);
    EXPECT_EQ(r.Rank(), 1);
    EXPECT_EQ(r.VersionNumber(), game::versionString());
    EXPECT_EQ(read.RaceResultsTorunament()[0].KiInternalName(), "ki_medium");
}

TEST_F(RaceStatisticsTest, AFailedSaveKeepsTheResultInMemory) {
    // A plain file at the storage path keeps the folder from being created there. The temporary
    // stream closes at the end of this statement, so the file exists before the save is tried.
    std::ofstream(storage()) << "a file where the folder should be";
    RaceStatistics stats;
    // The return value reports the save, not the adding: it is false here, yet the list below
    // holds the result.
    EXPECT_FALSE(stats.AddRaceResultSingleRace(race("Alpha_Map_005", D::NORMAL, "ki_easy", 1, 1000, 1)));
    EXPECT_EQ(stats.RaceResultsSingleRace().size(), 1u);
}

}  // namespace
}  // namespace records_test
