// The tournament standings screen, its coins and personal best, and the step to the next track.
#include <cmath>

#include "core/GameFlowController.h"
#include "core/MapDatabase.h"
#include "core/ResultsTableView.h"
#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EmptyMessage.h"
#include "opponents/KIDatabase.h"

// Fills the standings table and decides who may move the tournament on. Single player, server and
// client differ only in what triggers the step; each way ends in
// LoadNextTournamentMapOrLoadMainMenu.
void GameFlowController::EnterTournamentResults() {
    ResultsTableView* table = FindResultsTable(engine());
    if (!table || !tournamentStateHandler) {
        engine::Log::error("GameFlowController: no results table to show the tournament standings on");
        return;
    }
    // The flag is still true from the previous standings when a tournament has several tracks.
    // Without this reset, Continue would do nothing from the second track on.
    tournamentContinueTaken_ = false;
    table->InitResultsTable("Tournament Score", RaceResultsThridColumnMode::POINTS, !IsClient());
    table->FillRaceResultsTableFromGameParticipants(tournamentStateHandler->getGameParticipantsSortedByPoints());
    // Prize money and personal best belong to a finished single-player tournament, so standings
    // between tracks and multiplayer games hide the money.
    if (!tournamentStateHandler->isLastMap() || IsMultiplayer())
        table->ShowPriceMoney(false);
    else
        CalculateAndShowPersonalBestTournamentSingleplayer(*table);

    if (!IsMultiplayer()) {
        table->SetContinueCallback([this] { LoadNextTournamentMapOrLoadMainMenu(); });
    } else if (!IsClient()) {
        table->SetContinueCallback([this] { OnContinueTournamentResultsServer(); });
    } else {
        // A client sets no continue callback; it waits for the server's message, so both phones
        // change track together.
        Connectivity::BluetoothConnector::Instance().registerMessageListenerForKey(
            MessageStructs::keyByte(MessageStructs::Keys::TOURNAMENT_RESULTS_CONTINUE),
            [this] { OnContinueTournamentResultsMessageClient(); });
    }
}

// Compares, stores and pays in that order. The old best must be read before
// AddRaceResultTournament, or the new result could be compared with itself.
void GameFlowController::CalculateAndShowPersonalBestTournamentSingleplayer(ResultsTableView& table) {
    RaceStatistics& statistics = User::Instance().raceStatistics;
    const std::string& ki = KIDatabase::GetKiInformation(currentMenuSettings.kiType).internalName;
    const auto best = statistics.GetBestRaceTimeTournament(ki);
    const float factor = best ? -1.0f : firstVictoryFactorTournament;  // tested before the result is stored
    const int32_t rank = tournamentStateHandler->GetRankOfMainPlayer();
    // The missing best is tested first, so *best is read only when there is a value.
    if (!best || GameFlowControllerUtils::IsNewPersonalBest(*best, rank))
        table.ShowNewPersonalBestText();
    else
        table.ShowOldPersonalBestTournament(*best);
    if (!statistics.AddRaceResultTournament(
            TournamentResultsInformation(tournamentStateHandler->GetNumberOfRaces(), rank, ki)))
        table.ShowResultNotSaved();

    // Coins are paid even when the result could not be saved.
    const auto won = GameFlowControllerUtils::PrizeFor(rank, currentMenuSettings.price, factor);
    PayCoins(won.coins);
    table.ShowPriceMoney(true);
    table.SetPriceMoney(won.prize, won.bonus, won.extra);
}

void GameFlowController::OnContinueTournamentResultsServer() {
    // Tested before sending, so a second tap sends no second message. The flag is set in
    // LoadNextTournamentMapOrLoadMainMenu; setting it here would make that call return early.
    if (tournamentContinueTaken_) return;
    Connectivity::BluetoothConnector::Instance().sendMessage(MessageStructs::Keys::TOURNAMENT_RESULTS_CONTINUE,
                                                             MessageStructs::EmptyMessage{});
    LoadNextTournamentMapOrLoadMainMenu();
}

void GameFlowController::OnContinueTournamentResultsMessageClient() { LoadNextTournamentMapOrLoadMainMenu(); }

void GameFlowController::LoadNextTournamentMapOrLoadMainMenu() {
    // A double tap on Continue must not skip a track.
    if (tournamentContinueTaken_) return;
    tournamentContinueTaken_ = true;
    // A missing tournament handler leads to the menu as well, so Continue still leaves this
    // screen.
    if (!tournamentStateHandler || tournamentStateHandler->isLastMap()) {
        LoadNextMainScene(mainMenuSceneName, GameFlowState::MENU_RETURNING_FROM_TOURNAMENT);
        return;
    }
    const auto [map, direction] = tournamentStateHandler->getNextMapAndDirection();
    (void)direction;  // the next race reads it through GetRaceBuildInformation
    tournamentStateHandler->UpdateStartPositions();
    LoadNextMainScene(MapDatabase::GetSceneName(map), GameFlowState::TOURNAMENT_RACE);
}
