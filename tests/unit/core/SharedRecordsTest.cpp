// The shared game-flow records: the participant's text form, points, the menu's defaults and the
// build information.
#include <gtest/gtest.h>

#include "core/GameParticipant.h"
#include "core/MenuSettings.h"
#include "core/RaceBuildInformation.h"
#include "unit/core/SavedRecordsFixture.h"

namespace {

// Values go in through constructors and setters and come back through getters or ToString, which
// is how the participant and build-information cases check their records. The menu settings work
// differently: they are one shared instance, made on the first Instance() call. Their fixture
// therefore drops that instance around each test, and a test that wants a saved value has to write
// the file before it first asks for the settings.
TEST(GameParticipant, TextFormListsEveryFieldByName) {
    GameParticipant player(0, "P", RaceParticipantPurpose::PLAYER_SINGLE, AvailableVehicles::CompactRallyCar,
                           AvailabeMaterials::RED, 2);
    // The start position, 2 here, goes into the constructor but is not part of the text, and
    // neither is the time of the last race.
    EXPECT_EQ(player.ToString(),
              "id: 0, name: P, purpose: PLAYER_SINGLE, totalTournamentPoints: 0, selectedVehicle: CompactRallyCar, "
              "selectedMaterial: RED");

    GameParticipant other(4, "Mia Wong", RaceParticipantPurpose::ENEMY_SINGLE_KI, AvailableVehicles::DesertBuggy,
                          AvailabeMaterials::GOLD, 5);
    other.AddPointsAndSetTime(8, 91234);
    // Points add up, 8 + 6 = 14, while the time is overwritten, so 90001 remains rather than 91234
    // or a sum.
    other.AddPointsAndSetTime(6, 90001);
    EXPECT_EQ(other.TotalTournamentPoints(), 14);
    EXPECT_EQ(other.TimeOfLastRace(), 90001);
    EXPECT_EQ(other.ToString(),
              "id: 4, name: Mia Wong, purpose: ENEMY_SINGLE_KI, totalTournamentPoints: 14, selectedVehicle: DesertBuggy, "
              "selectedMaterial: GOLD");
}

TEST(GameParticipant, StartsWithoutPointsOrTime) {
    GameParticipant p(3, "X", RaceParticipantPurpose::ENEMY_MULTI_HUMAN, AvailableVehicles::SmallBus,
                      AvailabeMaterials::BLUE, -1);
    EXPECT_EQ(p.TotalTournamentPoints(), 0);
    EXPECT_EQ(p.TimeOfLastRace(), 0);
    // The constructor keeps -1 as given, without clamping it to a grid place.
    EXPECT_EQ(p.StartPosition(), -1);
    p.SetStartPosition(1);
    EXPECT_EQ(p.StartPosition(), 1);
}

TEST(RaceBuildInformation, KeepsItsConstructorArguments) {
    const RaceBuildInformation info(SingleMultiPlayerMode::Multiplayer, 3, GameMode::TOURNAMENT,
                                    RaceDirection::REVERSED, AvailableMaps::Port, AvailableKis::HARD);
    EXPECT_EQ(info.SingleMultiPlayerMode(), SingleMultiPlayerMode::Multiplayer);
    EXPECT_EQ(info.NumberOfLaps(), 3);
    EXPECT_EQ(info.GameMode(), GameMode::TOURNAMENT);
    EXPECT_EQ(info.Direction(), RaceDirection::REVERSED);
    EXPECT_EQ(info.Map(), AvailableMaps::Port);
    EXPECT_EQ(info.KiType(), AvailableKis::HARD);
}

class MenuSettingsTest : public records_test::SavedRecordsFixture {
protected:
    // The base fixture is constructed before this runs and destroyed after the destructor below,
    // so both discards happen within its lifetime. Without the first, settings built earlier in
    // the same process could answer the checks; without the second, this test's settings would
    // stay for the next one.
    MenuSettingsTest() { MenuSettings::DiscardInstance(); }
    ~MenuSettingsTest() override { MenuSettings::DiscardInstance(); }
};

TEST_F(MenuSettingsTest, AFirstRunTakesTheEmptyDefaultNameAndTheMenuDefaults) {
    const MenuSettings& m = MenuSettings::Instance();
    EXPECT_EQ(m.nameOfMainPlayer, "");
    EXPECT_EQ(m.singleMultiPlayerMode, SingleMultiPlayerMode::Singleplayer);
    EXPECT_EQ(m.gameMode, GameMode::VERSUS);
    EXPECT_EQ(m.vehicleMainPlayer, AvailableVehicles::CompactRallyCar);
    EXPECT_EQ(m.materialOfMainPlayer, AvailabeMaterials::RED);
    EXPECT_EQ(m.selectedMap, AvailableMaps::Hills);
    EXPECT_EQ(m.numberOfLaps, 1);
    EXPECT_EQ(m.price, 0.0f);
    EXPECT_EQ(m.kiType, AvailableKis::EASY);
    EXPECT_EQ(m.mapDirection, RaceDirection::NORMAL);
    EXPECT_EQ(m.playerSelection, PlayerSelection::PLAYER1);
    EXPECT_FALSE(m.nameOfMultiplayerEnemy.has_value());
    for (const auto& [map, direction] : m.tournamentMaps) {
        EXPECT_EQ(map, AvailableMaps::Hills);
        EXPECT_EQ(direction, RaceDirection::NORMAL);
    }
    // A second call must not rebuild the settings, or references such as `m` would be left
    // pointing at a replaced object.
    EXPECT_EQ(&MenuSettings::Instance(), &m);
    EXPECT_TRUE(snapshot().empty()) << "making the menu settings wrote a file";
}

TEST_F(MenuSettingsTest, TakesTheSavedUserName) {
    writeFile("Settings.json", R"({"username":"Kim"})");
    EXPECT_EQ(MenuSettings::Instance().nameOfMainPlayer, "Kim");
}

}  // namespace
