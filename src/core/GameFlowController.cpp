/*
 * Moves the game between menu, races and tutorial, with every scene change here going through
 * LoadNextMainScene. Leaving the menu stores its settings, builds the participants from them and
 * loads the first track; the race set-up, restarts and exits are later answered from that stored
 * data, so OnLeavingMenu has to come before them. The flow state names the main scene last asked
 * for and decides which exits and restarts are accepted.
 */
#include "core/GameFlowController.h"

#include <stdexcept>

#include "core/MapDatabase.h"
#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/SceneNames.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "frontend/MenuPiplineUtils.h"
#include "multiplayer/BluetoothConnector.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

namespace {

// Opponents' first names; shuffled for every game.
const std::vector<std::string> kFirstNames = {"Ana",   "Ben",   "Carla", "David", "Elif",   "Finn",  "Greta", "Hugo",
                                              "Ines",  "Jonas", "Kira",  "Luca",  "Mara",   "Nils",  "Olga",  "Paul",
                                              "Quinn", "Rosa",  "Sven",  "Tara",  "Umberto", "Vera"};

}  // namespace

void GameFlowController::onCreate() {
    // One game flow for the whole run: a copy that arrives with a later scene removes itself.
    if (engine().findComponents<GameFlowController>().size() > 1) {
        object().destroy();
        return;
    }
    object().keepAcrossScenes();
}

// A race started from the command line has already set VERSUS_RACE or TOURNAMENT_RACE by now.
// Overwriting it would make LeaveGameHardExit and RestartRace log an error instead of acting.
void GameFlowController::onStart() {
    if (!mainSceneRequested_) gameFlowState = GameFlowState::MENU_FIRST_GAME_START;
}

// The state changes at once while the scene loads asynchronously, so for a short time the state
// already describes the coming scene and the old one is still there.
void GameFlowController::LoadNextMainScene(const std::string& sceneName, GameFlowState state) {
    // The flag is tested first so that a game without Bluetooth does not touch the connector. The
    // listeners have to go because the client's continue listener holds a pointer to the race
    // controller of the scene being left.
    if (Connectivity::BluetoothConnector::alreadyInstatiated)
        Connectivity::BluetoothConnector::Instance().unregisterAllMessageListenerAndEmptyMessageStorage();
    // The results wait and the debug finish read the race of the scene that is about to go.
    stopTask(waitOnEnemiesToFinishGameTask);
    stopTask(debugFinishTask_);
    gameFlowState = state;
    mainSceneRequested_ = true;
    // Single mode replaces the loaded scenes; this object stays because onCreate marked it to be
    // kept.
    engine().scenes().loadAsync(sceneName, engine::LoadSceneMode::Single);
}

// The order matters: BuildParticipants reads currentMenuSettings, and the tournament handler is
// given the list that BuildParticipants fills. A game mode other than tournament or versus builds
// the participants but loads nothing.
void GameFlowController::OnLeavingMenu(MenuPipelineHooks& menuPipeline) {
    menuPipeline.DisableGenericSelectionView();
    currentMenuSettings = menuPipeline.GetMenuSettings();
    BuildParticipants();
    for (const auto& participant : gameParticipants) engine::Log::info("{}", participant.ToString());
    if (currentMenuSettings.gameMode == GameMode::TOURNAMENT) {
        std::vector<TournamentStateHandler::MapAndDirection> maps(currentMenuSettings.tournamentMaps.begin(),
                                                                  currentMenuSettings.tournamentMaps.end());
        // The handler gets the address of the member vector, not a copy, so gameParticipants must
        // stay the same object for as long as the handler is in use. A new tournament replaces the
        // handler and with it the progress of the last one.
        tournamentStateHandler = std::make_unique<TournamentStateHandler>(std::move(maps), &gameParticipants);
        LoadNextMainScene(MapDatabase::GetSceneName(tournamentStateHandler->getCurrentMapAndDirection().first),
                          GameFlowState::TOURNAMENT_RACE);
    } else if (currentMenuSettings.gameMode == GameMode::VERSUS) {
        LoadNextMainScene(MapDatabase::GetSceneName(currentMenuSettings.selectedMap), GameFlowState::VERSUS_RACE);
    }
}

// Rebuilds the list from nothing for each game. The player on this phone is the first entry in
// both modes, whatever its ID is.
void GameFlowController::BuildParticipants() {
    std::vector<std::string> names = kFirstNames;
    MenuPiplineUtils::Shuffle(names);
    const MenuSettings& m = currentMenuSettings;
    gameParticipants.clear();
    if (m.singleMultiPlayerMode == SingleMultiPlayerMode::Multiplayer) {
        const auto grid = MenuPiplineUtils::GenerateRandomVersusStartPositions(2);
        const std::string enemyName = m.nameOfMultiplayerEnemy.value_or("");
        engine::Log::info("Name of Multiplayer Enemy: {}", enemyName);
        // IDs follow the role, not the list order, so both phones give the same driver the same
        // ID: PLAYER2's phone lists itself as 1 and the other as 0, while the other phone lists
        // itself as 0 and PLAYER2 as 1.
        const bool client = m.playerSelection == PlayerSelection::PLAYER2;
        gameParticipants.emplace_back(client ? 1 : 0, m.nameOfMainPlayer, RaceParticipantPurpose::PLAYER_MULTI,
                                      m.vehicleMainPlayer, m.materialOfMainPlayer, grid[0]);
        gameParticipants.emplace_back(client ? 0 : 1, enemyName, RaceParticipantPurpose::ENEMY_MULTI_HUMAN,
                                      m.vehicleMultiplayerEnemy, m.materialOfMultiplayerEnemy, grid[1]);
    } else if (m.singleMultiPlayerMode == SingleMultiPlayerMode::Singleplayer) {
        const auto grid = MenuPiplineUtils::GenerateRandomVersusStartPositions(6);
        gameParticipants.emplace_back(0, User::Instance().settings.username, RaceParticipantPurpose::PLAYER_SINGLE,
                                      m.vehicleMainPlayer, m.materialOfMainPlayer, grid[0]);
        std::vector<AvailableVehicles> cars;
        // Only cars offered to the user are drawn. The player's own car is not taken out, so an
        // opponent may drive the same one.
        for (const auto& info : VehicleDatabase::GetAllVehicleInformations())
            if (info.availableForUser) cars.push_back(info.vehicleEnumRespresentation);
        MenuPiplineUtils::Shuffle(cars);
        // Entry 0 of the shuffled cars is never used, so five opponents need six cars to draw from.
        if (cars.size() < 6) throw std::runtime_error("the car table offers too few cars for five opponents");
        // The index serves as ID, name, car and grid place at once: opponent 3 gets names[3],
        // cars[3] and grid[3], while the player holds ID 0 and grid[0]. Walking shuffled lists
        // avoids drawing an entry twice; materials are drawn separately for each opponent and may
        // repeat.
        for (int i = 1; i <= 5; ++i)
            gameParticipants.emplace_back(i, names[static_cast<size_t>(i)], RaceParticipantPurpose::ENEMY_SINGLE_KI,
                                          cars[static_cast<size_t>(i)], VehicleMaterialDatabase::GetRandomMaterial(),
                                          grid[static_cast<size_t>(i)]);
    } else {
        throw std::runtime_error("This singleMultiplayerMode is not known");
    }
}

// A versus race takes map, direction and laps from the menu. A tournament takes map and direction
// from the handler's current entry and the laps from tournamentLaps_, so the answer changes as the
// tournament advances. Tournament mode without a handler throws like an unknown mode.
RaceBuildInformation GameFlowController::GetRaceBuildInformation() {
    const MenuSettings& m = currentMenuSettings;
    if (m.gameMode == GameMode::VERSUS)
        return RaceBuildInformation(m.singleMultiPlayerMode, m.numberOfLaps, GameMode::VERSUS, m.mapDirection,
                                    m.selectedMap, m.kiType);
    if (m.gameMode == GameMode::TOURNAMENT && tournamentStateHandler) {
        const auto [map, direction] = tournamentStateHandler->getCurrentMapAndDirection();
        return RaceBuildInformation(m.singleMultiPlayerMode, tournamentLaps_, GameMode::TOURNAMENT, direction, map, m.kiType);
    }
    throw std::runtime_error("This GameMode is not known");
}

bool GameFlowController::IsMultiplayer() const {
    return currentMenuSettings.singleMultiPlayerMode == SingleMultiPlayerMode::Multiplayer;
}

// Tests the multiplayer mode too, because playerSelection alone says nothing about a singleplayer
// game.
bool GameFlowController::IsClient() const {
    return IsMultiplayer() && currentMenuSettings.playerSelection == PlayerSelection::PLAYER2;
}

// Accepted only during a race. The state passed on tells the menu which kind of game the player
// came from.
void GameFlowController::LeaveGameHardExit() {
    if (gameFlowState == GameFlowState::TOURNAMENT_RACE)
        LoadNextMainScene(mainMenuSceneName, GameFlowState::MENU_RETURNING_FROM_TOURNAMENT);
    else if (gameFlowState == GameFlowState::VERSUS_RACE)
        LoadNextMainScene(mainMenuSceneName, GameFlowState::MENU_RETURNING_FROM_VERSUS);
    else
        engine::Log::error("You should not be able to leave the Game in this gameFlowState");
}

// Loads the current track again without calling BuildParticipants, so opponents, cars and grid
// places stay as they were. Tournament points are added only in OnRaceResultsContinue, so a race
// restarted before that has added none.
void GameFlowController::RestartRace() {
    if (gameFlowState == GameFlowState::TOURNAMENT_RACE && tournamentStateHandler)
        LoadNextMainScene(MapDatabase::GetSceneName(tournamentStateHandler->getCurrentMapAndDirection().first),
                          GameFlowState::TOURNAMENT_RACE);
    else if (gameFlowState == GameFlowState::VERSUS_RACE)
        LoadNextMainScene(MapDatabase::GetSceneName(currentMenuSettings.selectedMap), GameFlowState::VERSUS_RACE);
    else
        engine::Log::error("You should not be able to restart the Game in this gameFlowState");
}

void GameFlowController::LoadTutorial() { LoadNextMainScene(SceneNames::tutorial, GameFlowState::TUTORIAL); }

void GameFlowController::ReturnToMainMenuFromTutorial() {
    engine::Log::info("Gameflow Controler: ReturnToMainMenuFromTutorial");
    LoadNextMainScene(SceneNames::mainMenu, GameFlowState::MENU_RETURNING_FROM_TUTORIAL);
}

void GameFlowController::ReturnToMenuAfterConnectionLost() {
    LoadNextMainScene(mainMenuSceneName, GameFlowState::MENU_RETURNING_CONNECTION_LOST);
}

// The presence of the BluetoothConnection object decides the path: without it every participant is
// brought to the finish by a task, with it only this phone's player finishes, since the other
// phone reports its own.
void GameFlowController::FinishRaceDebug(RaceParticipant& mainPlayer) {
    Race* race = mainPlayer.currentRace;
    if (!race) return;
    if (!engine().find("BluetoothConnection")) {
        // A second tap replaces the running task, so two of them never walk the same race
        // together.
        stopTask(debugFinishTask_);
        debugFinishTask_ = startTask(race->DEBUG_MakeEveryoneFinishNow());
    } else {
        // Before the countdown has ended there is no race time to send (it would be negative, and
        // the other phone refuses it and waits for ever for this player): the tap does nothing.
        if (mainPlayer.raceState != RaceParticipant::State::IN_RACE) {
            engine::Log::info("Finish ignored: the race has not started");
            return;
        }
        engine::Log::info("Finishing Game for MainPlayer");
        race->ParticipantInFinish(mainPlayer);
        mainPlayer.EnterFinish();
    }
}
