// How each race variant is made: from the game flow's build information and participants, or from
// the test scenes' static debug data.
#include <stdexcept>

#include "core/DebugMenuData.h"
#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/LocalTestSingleplayerRace.h"
#include "core/MultiplayerExplorationRace.h"
#include "core/MultiplayerRace.h"
#include "core/RaceIdGenerator.h"
#include "core/SingleplayerExplorationRace.h"
#include "core/SingleplayerRace.h"
#include "core/TutorialRace.h"
#include "vehicles/VehicleDatabase.h"

namespace {

using Purpose = RaceParticipant::Purpose;

// Racing variants take laps, direction and the ideal lines; exploration variants only the track.
template <class R>
std::unique_ptr<R> fromBuildInformation(std::unique_ptr<R> race, RaceControllerHooks* raceController,
                                        const RaceBuildInformation& info,
                                        const std::vector<GameParticipant>& gameParticipants, bool racing,
                                        bool draw) {
    // LoadIdealLines receives only the draw flag, so whatever it needs to know about the track has
    // to be in the race's own fields by then. That is why these fields are filled before the
    // participants are added and the lines are loaded.
    race->raceController = raceController;
    race->mapName = info.Map();
    // Both exploration factories pass false here, so their laps and direction keep the values the
    // constructor gave them and the build information's values are not read.
    if (racing) {
        race->laps = info.NumberOfLaps();
        race->direction = info.Direction();
    }
    race->AddParticipantsFrom(gameParticipants);
    if (racing) race->LoadIdealLines(draw);
    return race;
}

// The participant keeps a plain pointer back to the race. Each factory creates its race on the
// heap and returns the unique_ptr, which moves only the pointer, so the address stored here stays
// valid after the return. The -1 is the start position, the same value a participant has by
// default.
void addParticipant(Race& race, Purpose purpose, const PlayerSettingsSingle& settings) {
    race.AddParticipant(RaceParticipant::GenerateNew(&race, purpose, settings.Id(), settings.SelectedVehicle(),
                                                     settings.SelectedVehicleMaterial(), -1));
}

// Same steps for the multiplayer settings type. The debug helpers below call addParticipant for
// either type, and the settings argument picks the overload.
void addParticipant(Race& race, Purpose purpose, const PlayerSettingsMulti& settings) {
    race.AddParticipant(RaceParticipant::GenerateNew(&race, purpose, settings.Id(), settings.SelectedVehicle(),
                                                     settings.SelectedVehicleMaterial(), -1));
}

// The single-player debug data: its player (when set), then its enemies.
void addDebugSingleplayer(Race& race, bool withEnemies) {
    // The player is optional in the debug data. Without one the race gets only the enemies, or no
    // participant at all when withEnemies is false too.
    if (DebugSingleplayerMenuData::Player) addParticipant(race, Purpose::PLAYER_SINGLE, *DebugSingleplayerMenuData::Player);
    if (!withEnemies) return;
    for (const auto& enemy : DebugSingleplayerMenuData::Enemies) addParticipant(race, Purpose::ENEMY_SINGLE_KI, enemy);
}

// The player's purpose is fixed, while the caller chooses what drives the enemies: LocalTestKIRace
// passes ENEMY_SINGLE_KI and LocalTestMultiplayerRace passes ENEMY_MULTI_HUMAN. As above, the
// player is added before the enemies and skipped when unset.
void addDebugMultiplayer(Race& race, Purpose enemyPurpose) {
    if (DebugMultiplayerMenuData::Player) {
        addParticipant(race, Purpose::PLAYER_MULTI_FAKE_SENDING, *DebugMultiplayerMenuData::Player);
    }
    for (const auto& enemy : DebugMultiplayerMenuData::Enemies) addParticipant(race, enemyPurpose, enemy);
}

}  // namespace

// The first flag makes it a racing variant, with laps, direction and ideal lines from the build
// information; the second asks for the lines' debug drawing.
std::unique_ptr<SingleplayerRace> SingleplayerRace::GenerateFromRaceBuildInformation(
    RaceControllerHooks* raceController, const RaceBuildInformation& info,
    const std::vector<GameParticipant>& gameParticipants) {
    return fromBuildInformation(std::unique_ptr<SingleplayerRace>(new SingleplayerRace()), raceController, info,
                                gameParticipants, true, true);
}

// Does by hand what fromBuildInformation does, in the same order, because its input is the static
// debug data: controller and track fields, then participants, then the ideal lines. The lap count
// is fixed, while map and direction follow the debug menu.
std::unique_ptr<SingleplayerRace> SingleplayerRace::DebugGenerateFromSingleplayerMenuData(
    RaceControllerHooks* raceController) {
    std::unique_ptr<SingleplayerRace> race(new SingleplayerRace());
    race->raceController = raceController;
    race->laps = 10;
    race->direction = DebugMenuData::Direction;
    race->mapName = DebugMenuData::SelectedMap;
    addDebugSingleplayer(*race, true);
    race->LoadIdealLines(true);
    return race;
}

// Same path as the single-player race, but the ideal lines are loaded without their debug drawing.
std::unique_ptr<MultiplayerRace> MultiplayerRace::GenerateFromRaceBuildInformation(
    RaceControllerHooks* raceController, const RaceBuildInformation& info,
    const std::vector<GameParticipant>& gameParticipants) {
    return fromBuildInformation(std::unique_ptr<MultiplayerRace>(new MultiplayerRace()), raceController, info,
                                gameParticipants, true, false);
}

// Sets the lap count and nothing else: controller, map, direction, participants and ideal lines
// are left for the caller. The player count is accepted but ignored, so it has no effect on the
// race.
std::unique_ptr<MultiplayerRace> MultiplayerRace::GenerateNew(int32_t laps, int32_t /*expectedPlayerCount*/) {
    std::unique_ptr<MultiplayerRace> race(new MultiplayerRace());
    race->laps = laps;
    return race;
}

// Each call draws a new number, so keep the result instead of calling again for the same race. A
// draw also advances the engine's shared generator, which shifts what later users of it receive,
// such as the test driver's checkpoint choices.
int32_t MultiplayerRace::GenerateID() { return generateRaceId(); }

// The two false flags leave out laps, direction and ideal lines, so only controller, map and
// participants are set.
std::unique_ptr<SingleplayerExplorationRace> SingleplayerExplorationRace::GenerateFromRaceBuildInformation(
    RaceControllerHooks* raceController, const RaceBuildInformation& info,
    const std::vector<GameParticipant>& gameParticipants) {
    return fromBuildInformation(std::unique_ptr<SingleplayerExplorationRace>(new SingleplayerExplorationRace()),
                                raceController, info, gameParticipants, false, false);
}

// Passes false for the enemies, so the race holds at most one participant, the debug player, and
// none when that is unset.
std::unique_ptr<SingleplayerExplorationRace> SingleplayerExplorationRace::DebugGenerateFromSingleplayerMenuData(
    RaceControllerHooks* raceController) {
    std::unique_ptr<SingleplayerExplorationRace> race(new SingleplayerExplorationRace());
    race->raceController = raceController;
    race->mapName = DebugMenuData::SelectedMap;
    addDebugSingleplayer(*race, false);
    return race;
}

std::unique_ptr<MultiplayerExplorationRace> MultiplayerExplorationRace::GenerateFromRaceBuildInformation(
    RaceControllerHooks* raceController, const RaceBuildInformation& info,
    const std::vector<GameParticipant>& gameParticipants) {
    return fromBuildInformation(std::unique_ptr<MultiplayerExplorationRace>(new MultiplayerExplorationRace()),
                                raceController, info, gameParticipants, false, false);
}

// Returns a race exactly as constructed; the ignored player count changes nothing.
std::unique_ptr<MultiplayerExplorationRace> MultiplayerExplorationRace::GenerateNew(int32_t /*expectedPlayerCount*/) {
    return std::unique_ptr<MultiplayerExplorationRace>(new MultiplayerExplorationRace());
}

int32_t MultiplayerExplorationRace::GenerateID() { return generateRaceId(); }

// Needs no menu data: track, car, paint and laps are all fixed here. The single participant has id
// 0 and an explicit start position of 8, where the other factories that call
// RaceParticipant::GenerateNew themselves pass -1.
std::unique_ptr<TutorialRace> TutorialRace::GenerateNew(RaceControllerHooks* raceController) {
    std::unique_ptr<TutorialRace> race(new TutorialRace());
    race->raceController = raceController;
    race->laps = 100;
    race->direction = Direction::NORMAL;
    race->mapName = AvailableMaps::Hills;
    race->AddParticipant(RaceParticipant::GenerateNew(race.get(), Purpose::PLAYER_SINGLE, 0,
                                                      AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, 8));
    race->LoadIdealLines(true);
    return race;
}

// The settings pointer is checked before anything is built, because the lap count is read through
// it: a TotalRaces() of 5 gives 5 laps. Callers must fill the debug settings first or handle the
// logic_error.
std::unique_ptr<LocalTestKIRace> LocalTestKIRace::GenerateFromMenuData(RaceControllerHooks* raceController) {
    if (!DebugMenuData::RaceSettings) throw std::logic_error("LocalTestKIRace needs the debug race settings");
    std::unique_ptr<LocalTestKIRace> race(new LocalTestKIRace());
    race->raceController = raceController;
    race->laps = DebugMenuData::RaceSettings->TotalRaces();
    race->direction = DebugMenuData::Direction;
    race->mapName = DebugMenuData::SelectedMap;
    addDebugMultiplayer(*race, Purpose::ENEMY_SINGLE_KI);
    race->LoadIdealLines(true);
    return race;
}

// Adds up to count cars, one for each vehicle row open to the user, in database order. Both checks
// throw before a race exists. If fewer rows are available than count asks for, the race simply
// gets fewer drivers and no error is raised.
std::unique_ptr<LocalTestKIRace> LocalTestKIRace::GenerateWithTestDrivers(RaceControllerHooks* raceController,
                                                                         int32_t count) {
    if (!DebugMenuData::RaceSettings) throw std::logic_error("LocalTestKIRace needs the debug race settings");
    if (count < 1 || count > 6) throw std::invalid_argument("LocalTestKIRace: 1 to 6 test drivers");
    std::unique_ptr<LocalTestKIRace> race(new LocalTestKIRace());
    race->raceController = raceController;
    race->laps = DebugMenuData::RaceSettings->TotalRaces();
    race->direction = DebugMenuData::Direction;
    race->mapName = DebugMenuData::SelectedMap;
    race->withTestDrivers = true;
    // Serves as both participant id and number of cars added, so ids have no gaps. With count 3
    // and rows available, blocked, available, available, rows one, three and four get ids 0, 1 and
    // 2.
    int32_t id = 0;
    for (const VehicleInformation& row : VehicleDatabase::GetAllVehicleInformations()) {
        if (!row.availableForUser) continue;
        if (id == count) break;
        race->AddParticipant(RaceParticipant::GenerateNew(race.get(), Purpose::PLAYER_ENEMY_TEST, id,
                                                          row.vehicleEnumRespresentation, AvailabeMaterials::BLUE, -1));
        ++id;
    }
    // Without the ideal line's debug lines, so the drivers' radar fans stay readable.
    race->LoadIdealLines(false);
    return race;
}

// Unlike the two factories above, this one does not read the debug settings and so works without
// them. Only the laps are set.
std::unique_ptr<LocalTestKIRace> LocalTestKIRace::GenerateNew(int32_t laps, int32_t /*expectedPlayerCount*/) {
    std::unique_ptr<LocalTestKIRace> race(new LocalTestKIRace());
    race->laps = laps;
    return race;
}

// A one-lap race whose enemies are marked as human multiplayer opponents. The menu supplies map
// and direction, and the ideal lines come without debug drawing.
std::unique_ptr<LocalTestMultiplayerRace> LocalTestMultiplayerRace::GenerateFromMenuData(
    RaceControllerHooks* raceController) {
    std::unique_ptr<LocalTestMultiplayerRace> race(new LocalTestMultiplayerRace());
    race->raceController = raceController;
    race->laps = 1;
    race->direction = DebugMenuData::Direction;
    race->mapName = DebugMenuData::SelectedMap;
    addDebugMultiplayer(*race, Purpose::ENEMY_MULTI_HUMAN);
    race->LoadIdealLines(false);
    return race;
}

// Fills in the laps only; the controller, map and participants stay as constructed.
std::unique_ptr<LocalTestMultiplayerRace> LocalTestMultiplayerRace::GenerateNew(int32_t laps,
                                                                                int32_t /*expectedPlayerCount*/) {
    std::unique_ptr<LocalTestMultiplayerRace> race(new LocalTestMultiplayerRace());
    race->laps = laps;
    return race;
}

// Takes the map and the drivers from the debug data but sets no direction and makes no
// LoadIdealLines call, so the direction keeps its constructed value.
std::unique_ptr<LocalTestSingleplayerRace> LocalTestSingleplayerRace::GenerateFromSingleplayerMenuData(
    RaceControllerHooks* raceController) {
    std::unique_ptr<LocalTestSingleplayerRace> race(new LocalTestSingleplayerRace());
    race->raceController = raceController;
    race->laps = 2;
    race->mapName = DebugMenuData::SelectedMap;
    addDebugSingleplayer(*race, true);
    return race;
}
