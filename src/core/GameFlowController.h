// The one component that lives for the whole run: keeps the menu's choices, builds the game's
// participants, changes between menu, tracks and tutorial, shows results, pays coins, stores
// personal results and leads tournaments from race to race.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameFlowHooks.h"
#include "core/GameFlowState.h"
#include "core/GameParticipant.h"
#include "core/MenuSettings.h"
#include "core/TournamentStateHandler.h"
#include "engine/core/Component.h"

class MenuPipelineHooks;
class Race;
class RaceParticipant;
class ResultsTableView;

class GameFlowControllerUtils {
public:
    // Coins for a place on the podium of a race or a tournament at price P: first P (plus the
    // bonus factor x P when the factor is above 0), second floor(P / 2), third floor(P / 4), else nothing.
    struct Prize {
        float prize = -1.0f;  // -1: no prize
        float bonus = -1.0f;  // -1: no bonus
        std::string extra;    // the place text shown under the prize
        float coins = 0.0f;   // what the player's coins grow by
    };
    static Prize PrizeFor(int32_t rank, float price, float bonusFactor);

    // A lower rank is better; an equal rank is not a new best.
    template <typename Result>
    static bool IsNewPersonalBest(const Result& personalBest, int32_t currentRank) {
        return currentRank < personalBest.Rank();
    }
};

class GameFlowController : public engine::Component, public GameFlowHooks {
public:
    static constexpr const char* kObjectName = "GameFlowController";
    static constexpr const char* kResultsCanvasName = "RaceResultsCanvas";

    std::string mainMenuSceneName = "Menu-Alpha";
    std::string raceUiSceneName = "Race-UI";
    std::string settingsMenuSceneName = "Settings-Menu";
    std::string pauseMenuSceneName = "Pause-Menu";
    std::string raceResultsSceneName = "Race-Results";
    std::unique_ptr<TournamentStateHandler> tournamentStateHandler;
    std::vector<GameParticipant> gameParticipants;
    MenuSettings currentMenuSettings{""};
    engine::TaskHandle waitOnEnemiesToFinishGameTask;
    static constexpr float firstVictoryFactor = 2.0f;
    static constexpr float firstVictoryFactorTournament = 1.0f;
    // The menu's tournaments drive two laps per track.
    static constexpr int32_t kTournamentLaps = 2;

    GameFlowState GetGameFlowState() const { return gameFlowState; }

    void onCreate() override;
    void onStart() override;

    void OnLeavingMenu(MenuPipelineHooks& menuPipeline);
    void LoadNextMainScene(const std::string& sceneName, GameFlowState state);
    RaceBuildInformation GetRaceBuildInformation() override;
    const std::vector<GameParticipant>& GetGameParticipants() const override { return gameParticipants; }
    void OnMainPlayerFinishedRace(RaceControllerHooks* raceController) override;
    void OnRaceResultsContinue(RaceControllerHooks* raceController);
    void OnRaceResultsContinueMultiplayer(RaceControllerHooks* raceController);
    void LeaveGameHardExit() override;
    void RestartRace() override;
    void LoadTutorial();
    void ReturnToMainMenuFromTutorial();
    void ReturnToMenuAfterConnectionLost();
    void FinishRaceDebug(RaceParticipant& mainPlayer);
    // A tournament started from the command line drives the laps it asked for instead.
    void SetTournamentLaps(int32_t laps) { tournamentLaps_ = laps; }

    // A second table hearing every call the shown results table gets, whichever results scene
    // shows it (the app's text printer); null removes it. Per thread, like the running engine.
    static void SetResultsEcho(ResultsTableView* echo);

    // Tournament standings.
    void EnterTournamentResults();
    void CalculateAndShowPersonalBestTournamentSingleplayer(ResultsTableView& resultsTable);
    void OnContinueTournamentResultsServer();
    void OnContinueTournamentResultsMessageClient();
    void LoadNextTournamentMapOrLoadMainMenu();

    // The participants of a race in standings order: finishers by race time, then the rest by rank.
    static std::vector<const RaceParticipant*> sortRaceParticipantByTimeAndRank(const Race& race);
    // The player's place at the finish: one more than the participants that finished before it.
    static int32_t RankAtFinish(const Race& race, const RaceParticipant& player);

private:
    void BuildParticipants();
    engine::Task ResultsWait(RaceControllerHooks* raceController);
    // Shows and stores the personal best of a single race, and returns the first-victory factor.
    float ShowAndStorePersonalBestSingleRace(ResultsTableView& table, const Race& race, const RaceParticipant& player);
    // Adds the coins to the saved settings and saves them at once; a failed save is logged.
    static void PayCoins(float coins);
    bool IsMultiplayer() const;
    bool IsClient() const;
    // The shown results table, with the echo (if any) hearing the same calls.
    static ResultsTableView* FindResultsTable(engine::Engine& engine);

    GameFlowState gameFlowState = GameFlowState::MENU_FIRST_GAME_START;
    // Set once a main scene was asked for: a race started from the command line leaves the
    // "menu" in the frame the flow is made, before its first frame, and that state must stay.
    bool mainSceneRequested_ = false;
    // The debug finish walks the race one participant a second; the race goes with its scene.
    engine::TaskHandle debugFinishTask_;
    int32_t tournamentLaps_ = kTournamentLaps;
    // Continue on a results screen acts once: a double tap must not skip a track.
    bool resultsContinueTaken_ = true;
    bool tournamentContinueTaken_ = true;
    // The race whose coins were paid (its object and start time), so a race pays only once.
    std::optional<std::pair<const Race*, int64_t>> paidRace_;
};
