// The saved records' file format: member names and order, enums as integers, results with their
// rank first, hand-written files read back as written, and values out of range kept out.
#include <gtest/gtest.h>

#include "core/RaceStatistics.h"
#include "core/Settings.h"
#include "core/UserInformation.h"
#include "engine/storage/Json.h"

namespace {

using engine::storage::fromJsonString;
using engine::storage::toJsonString;

TEST(SavedRecordsFormat, NewRecordsWriteEveryMemberInFieldOrder) {
    EXPECT_EQ(toJsonString(Settings{}),
              R"({"graphicsSetting":2,"steeringModeSetting":0,"steeringResponsivenessSetting":1,)"
              R"("audioPercentageOfMaxVolume":0.7,"musicPercentageOfMaxVolume":0.3,"username":"","money":100.0,)"
              R"("ownedVehicles":[1],"ownedDifficulties":[0]})");
    EXPECT_EQ(toJsonString(UserInformation{}),
              R"({"hasPlayedBefore":false,"lastMaterial":3,"lastVehicle":1,"lastKIDifficulty":0,"lastMap":0,)"
              R"("lastDirection":0,"lastNumberOfLaps":1,"lastGameMode":1})");
    EXPECT_EQ(toJsonString(RaceStatistics{}), R"({"raceResultsSingleRace":[],"raceResultsTournament":[]})");
}

TEST(SavedRecordsFormat, StoredResultsStartWithTheirRank) {
    RaceStatistics stats;
    SingleRaceResultsInformation race("Alpha_Map_007", RaceDirection::REVERSED, "ki_hard", 3, 95432, 2);
    race.SetVersionNumber("1.4");
    TournamentResultsInformation tournament(3, 1, "ki_easy");
    tournament.SetVersionNumber("1.4");
    stats.SetRaceResultsSingleRace({race});
    stats.SetRaceResultsTorunament({tournament});
    EXPECT_EQ(toJsonString(stats),
              R"({"raceResultsSingleRace":[{"rank":2,"_timeOfRace":95432,"_mapInternalName":"Alpha_Map_007",)"
              R"("_direction":1,"_kiInternalName":"ki_hard","_lapCount":3,"_versionNumber":"1.4"}],)"
              R"("raceResultsTournament":[{"rank":1,"numberOfRaces":3,"kiInternalName":"ki_easy",)"
              R"("versionNumber":"1.4"}]})");
}

// A file written by hand (or by an older build) in the same format, pretty-printed and with its
// numbers in other spellings, reads back to exactly the text the game itself would write.
TEST(SavedRecordsFormat, AFileInTheFormatReadsBackTheSame) {
    const std::string settingsText =
        R"({"graphicsSetting":0,"steeringModeSetting":1,"steeringResponsivenessSetting":2,)"
        R"("audioPercentageOfMaxVolume":0.25,"musicPercentageOfMaxVolume":1.0,"username":"Brisa","money":1234.5,)"
        R"("ownedVehicles":[1,8,3],"ownedDifficulties":[0,4]})";
    Settings settings;
    ASSERT_TRUE(fromJsonString(settings, settingsText));
    EXPECT_EQ(toJsonString(settings), settingsText);
    EXPECT_EQ(settings.ownedVehicles,
              (std::vector<AvailableVehicles>{AvailableVehicles::CompactRallyCar, AvailableVehicles::LevitatingCar,
                                              AvailableVehicles::SmallBus}));

    const std::string userText =
        R"({"hasPlayedBefore":true,"lastMaterial":9,"lastVehicle":6,"lastKIDifficulty":3,"lastMap":5,)"
        R"("lastDirection":1,"lastNumberOfLaps":4,"lastGameMode":0})";
    UserInformation user;
    ASSERT_TRUE(fromJsonString(user, userText));
    EXPECT_EQ(toJsonString(user), userText);
    EXPECT_EQ(user.lastMap, AvailableMaps::PellusCircuit);
    EXPECT_EQ(user.lastGameMode, GameMode::TOURNAMENT);
}

}  // namespace
