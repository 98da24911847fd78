// The results of a race: the results scene, the wait for every participant, coins and personal bests.
#include <algorithm>
#include <cmath>

#include "core/GameFlowController.h"
#include "core/ResultsTableTee.h"
#include "core/MapDatabase.h"
#include "core/Race.h"
#include "core/RaceControllerHooks.h"
#include "core/RaceParticipant.h"
#include "core/ResultsTableView.h"
#include "core/SavingSystem.h"
#include "core/User.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EmptyMessage.h"
#include "opponents/KIDatabase.h"

namespace {

// Used for log text only. The final return covers a value that matches no enumerator.
const char* stateName(GameFlowState state) {
    switch (state) {
        case GameFlowState::MENU_FIRST_GAME_START: return "MENU_FIRST_GAME_START";
        case GameFlowState::MENU_RETURNING_FROM_VERSUS: return "MENU_RETURNING_FROM_VERSUS";
        case GameFlowState::MENU_RETURNING_FROM_TOURNAMENT: return "MENU_RETURNING_FROM_TOURNAMENT";
        case GameFlowState::MENU_RETURNING_FROM_TUTORIAL: return "MENU_RETURNING_FROM_TUTORIAL";
        case GameFlowState::MENU_RETURNING_CONNECTION_LOST: return "MENU_RETURNING_CONNECTION_LOST";
        case GameFlowState::VERSUS_RACE: return "VERSUS_RACE";
        case GameFlowState::TOURNAMENT_RACE: return "TOURNAMENT_RACE";
        case GameFlowState::TUTORIAL: return "TUTORIAL";
    }
    return "UNKNOWN";
}

bool inFinish(const RaceParticipant& p) { return p.raceState == RaceParticipant::State::IN_FINISH; }

}  // namespace

namespace {
// Both are per thread and outlive any results scene, which lets FindResultsTable hand out a
// pointer to resultsTee.
thread_local ResultsTableView* resultsEcho = nullptr;
thread_local ResultsTableTee resultsTee;
}  // namespace

void GameFlowController::SetResultsEcho(ResultsTableView* echo) { resultsEcho = echo; }

// Returns null until the results canvas exists, which is what ResultsWait polls for. With an echo
// set, the caller gets the shared tee instead of the shown table; each successful call points it
// at the table found then.
ResultsTableView* GameFlowController::FindResultsTable(engine::Engine& engine) {
    engine::SceneObject* canvas = engine.find(kResultsCanvasName);
    ResultsTableView* shown = canvas ? canvas->getComponent<ResultsTableView>() : nullptr;
    if (!shown || !resultsEcho) return shown;
    resultsTee.shown = shown;
    resultsTee.echo = resultsEcho;
    return &resultsTee;
}

// Finishers and the rest are split first because they are ordered by different values. With A
// finished at 62000, B finished at 60500, C driving at rank 4 and D driving at rank 3, the result
// is B, A, D, C. Equal values keep the race's participant order.
std::vector<const RaceParticipant*> GameFlowController::sortRaceParticipantByTimeAndRank(const Race& race) {
    std::vector<const RaceParticipant*> finished, others;
    for (const auto& p : race.Participants()) (inFinish(*p) ? finished : others).push_back(p.get());
    std::stable_sort(finished.begin(), finished.end(), [](auto* a, auto* b) { return a->raceTime < b->raceTime; });
    std::stable_sort(others.begin(), others.end(), [](auto* a, auto* b) { return a->currentRank < b->currentRank; });
    finished.insert(finished.end(), others.begin(), others.end());
    return finished;
}

int32_t GameFlowController::RankAtFinish(const Race& race, const RaceParticipant& player) {
    // The cached rank is refreshed only every few frames; at the line the place is simply the
    // number of cars that crossed it first.
    int32_t rank = 1;
    // The comparison is strict, so equal times share the better place: with times 60000, 60000 and
    // 61000 the ranks are 1, 1 and 3. Cars still driving are passed over, whatever their raceTime
    // holds.
    for (const auto& p : race.Participants())
        if (p.get() != &player && inFinish(*p) && p->raceTime < player.raceTime) ++rank;
    return rank;
}

// Starts the results phase: arms the continue latch, swaps the race UI for the results scene and
// starts the wait. A game that is neither singleplayer nor multiplayer shows no results.
void GameFlowController::OnMainPlayerFinishedRace(RaceControllerHooks* raceController) {
    engine::Log::info("GameFlowController: Main Player Finished Game");
    if (!IsMultiplayer() && currentMenuSettings.singleMultiPlayerMode != SingleMultiPlayerMode::Singleplayer) return;
    // Arms Continue for this race; OnRaceResultsContinue closes it again on first use.
    resultsContinueTaken_ = false;
    if (IsClient()) {
        // The client leaves the results when the server's message arrives. The listener is
        // registered for every race, since LoadNextMainScene drops all listeners, and before the
        // results scene loads, so it does not depend on the table being there.
        Connectivity::BluetoothConnector::Instance().registerMessageListenerForKey(
            MessageStructs::keyByte(MessageStructs::Keys::RACE_RESULTS_CONTINUE), [this, raceController] {
                engine::Log::info("GameFlowController Client: Received OnRaceResultsConinue Message");
                OnRaceResultsContinue(raceController);
            });
    }
    // Loaded on top of the track, not in its place, because ResultsWait keeps reading the race
    // while the others drive on.
    engine().scenes().loadAsync(raceResultsSceneName, engine::LoadSceneMode::Additive);
    engine().scenes().unloadAsync(raceUiSceneName);
    stopTask(waitOnEnemiesToFinishGameTask);
    waitOnEnemiesToFinishGameTask = startTask(ResultsWait(raceController));
}

// Runs over many frames: waits for the table, settles personal best and coins once, then refills
// the rows as participants finish. It holds plain pointers into the race, so it must be stopped
// before the race's scene goes; LoadNextMainScene does that.
engine::Task GameFlowController::ResultsWait(RaceControllerHooks* raceController) {
    Race* race = raceController ? raceController->GetCurrentRace() : nullptr;
    if (!race) {
        engine::Log::error("GameFlowController: the race controller has no race to show results of");
        co_return;
    }
    RaceParticipant* player = race->FindPlayer();

    ResultsTableView* table = nullptr;
    do {  // the results scene loads at the next frame boundary, so at least one frame passes
        engine::Log::info("Waiting for Result Table");
        co_await engine::nextFrame();
        table = FindResultsTable(engine());
    } while (!table);

    const bool versusRace = gameFlowState == GameFlowState::VERSUS_RACE;
    // The last argument shows the continue button from the start in singleplayer only. In
    // multiplayer the server gets it once everyone has finished, and the client follows the
    // server.
    table->InitResultsTable("Race Results", versusRace ? RaceResultsThridColumnMode::TIMES : RaceResultsThridColumnMode::POINTS,
                            !IsMultiplayer());
    table->SetContinueCallback([this, raceController] { OnRaceResultsContinue(raceController); });

    // -1 stands for no prize and no bonus, and it stays that way for a tournament race, a missing
    // player or a race already paid.
    float prize = -1.0f, bonus = -1.0f;
    std::string extra;
    float factor = -1.0f;
    // Has to run before the prize is worked out, because it returns the first-victory factor. It
    // also runs for tournament races, whose single results count as personal bests too. In
    // multiplayer the factor stays -1, so no bonus is paid.
    if (!IsMultiplayer() && player) factor = ShowAndStorePersonalBestSingleRace(*table, *race, *player);
    if (currentMenuSettings.gameMode == GameMode::VERSUS && player) {
        // The start time is part of the key because a later race may be created at the address of
        // an earlier one; the pointer alone would then take it for a race already paid.
        const std::pair<const Race*, int64_t> key{race, race->startTime};
        if (paidRace_ != key) {
            paidRace_ = key;
            const auto won = GameFlowControllerUtils::PrizeFor(RankAtFinish(*race, *player), currentMenuSettings.price, factor);
            prize = won.prize;
            bonus = won.bonus;
            extra = won.extra;
            PayCoins(won.coins);
        }
    }
    table->ShowPriceMoney(currentMenuSettings.gameMode == GameMode::VERSUS);

    std::vector<const RaceParticipant*> collected;
    // What the table shows: refilled only when a row or a time changes, not every frame it waits.
    std::vector<const RaceParticipant*> shownRows;
    std::vector<int64_t> shownTimes;
    bool shown = false;
    for (;;) {
        // Tested at the top of the loop, so the pass that collects the last finisher still fills
        // the table and waits a frame before the next pass ends the task.
        if (collected.size() == race->Participants().size()) {
            engine::Log::info("All Players Arrived in target");
            if (IsMultiplayer() && !IsClient()) {
                table->ShowContinueButton();
                table->SetContinueCallback([this, raceController] { OnRaceResultsContinueMultiplayer(raceController); });
            }
            co_return;
        }
        // Participants are added once and not removed, so collected only grows. It is sorted again
        // on each pass because a finisher added later can have the lower time.
        for (const auto& p : race->Participants())
            if (inFinish(*p) && std::find(collected.begin(), collected.end(), p.get()) == collected.end())
                collected.push_back(p.get());
        std::stable_sort(collected.begin(), collected.end(), [](auto* a, auto* b) { return a->raceTime < b->raceTime; });
        std::vector<int64_t> collectedTimes;
        for (const RaceParticipant* p : collected) collectedTimes.push_back(p->raceTime);
        // Without the shown flag the first pass with nobody collected would match the empty
        // shownRows, and the table would be neither cleared nor given its prize until someone was
        // collected.
        if (shown && collected == shownRows && collectedTimes == shownTimes) {
            co_await engine::nextFrame();
            continue;
        }
        shown = true;
        shownRows = collected;
        shownTimes = collectedTimes;
        std::vector<GameParticipant> rows;
        std::vector<int64_t> times;
        for (const RaceParticipant* p : collected) {
            auto it = std::find_if(gameParticipants.begin(), gameParticipants.end(),
                                   [p](const GameParticipant& g) { return g.ID() == p->ID; });
            // A participant without a matching entry is left out of rows and times alike, so both
            // lists keep the same length and order. It still counts in collected, so the wait can
            // end.
            if (it == gameParticipants.end()) {
                engine::Log::error("There was no GameParticipant with this ID found");
                continue;
            }
            rows.push_back(*it);
            times.push_back(p->raceTime);
        }
        table->ClearResultsTable();
        table->AppendRaceResults(rows, times);
        table->SetPriceMoney(prize, bonus, extra);
        co_await engine::nextFrame();
    }
}

float GameFlowController::ShowAndStorePersonalBestSingleRace(ResultsTableView& table, const Race& race,
                                                             const RaceParticipant& player) {
    RaceStatistics& statistics = User::Instance().raceStatistics;
    const std::string& track = MapDatabase::GetSceneName(race.mapName);
    const std::string& ki = KIDatabase::GetKiInformation(currentMenuSettings.kiType).internalName;
    const auto best = statistics.GetBestRaceTimeSingleRace(track, race.direction, ki, race.laps);
    // Tested before the new result is stored: only the first win of a set-up earns the bonus.
    const float factor = best ? -1.0f : firstVictoryFactor;
    const int32_t rank = RankAtFinish(race, player);
    // An equal rank counts as the old best: with a stored rank of 2, finishing 2nd shows the old
    // result and finishing 1st shows the new-best text. The time plays no part in this choice.
    if (!best || GameFlowControllerUtils::IsNewPersonalBest(*best, rank))
        table.ShowNewPersonalBestText();
    else
        table.ShowOldPersonalBestSingleRace(*best);
    // A failed save only puts a notice on the table; the factor was settled above and is returned
    // either way.
    if (!statistics.AddRaceResultSingleRace(
            SingleRaceResultsInformation(track, race.direction, ki, race.laps, player.raceTime, rank)))
        table.ShowResultNotSaved();
    return factor;
}

// At price 50 and factor 2 the winner gets a prize of 50 and a bonus of 100, so 150 coins; second
// place gets 25 and third floor(12.5) = 12. From fourth place on, prize and bonus stay -1 and
// coins 0.
GameFlowControllerUtils::Prize GameFlowControllerUtils::PrizeFor(int32_t rank, float price, float bonusFactor) {
    Prize p;
    switch (rank) {
        case 1:
            p.prize = price;
            if (bonusFactor > 0.0f) p.bonus = bonusFactor * price;
            // The bonus is -1 when there is none, so it is raised to 0 here; adding it directly
            // would cost the winner a coin.
            p.coins = p.prize + std::max(p.bonus, 0.0f);
            break;
        case 2:
            p.prize = std::floor(price * 0.5f);
            p.extra = "\nfor 2nd place";
            p.coins = p.prize;
            break;
        case 3:
            p.prize = std::floor(price * 0.25f);
            p.extra = "\nfor 3rd place";
            p.coins = p.prize;
            break;
        default: break;
    }
    return p;
}

void GameFlowController::PayCoins(float coins) {
    // Places without a prize end here, which also spares them a write of the settings.
    if (coins <= 0.0f) return;
    Settings& settings = User::Instance().settings;
    settings.money += coins;
    if (!SavingSystem::Save(settings)) engine::Log::error("GameFlowController: the coins could not be saved");
}

// Reached from the table's button, from the client's listener and from the server's own continue.
// The latch lets the first call through, so points are not added twice and no track is skipped. In
// a state other than the two race states it only stops the wait.
void GameFlowController::OnRaceResultsContinue(RaceControllerHooks* raceController) {
    if (resultsContinueTaken_) return;
    resultsContinueTaken_ = true;
    stopTask(waitOnEnemiesToFinishGameTask);
    engine::Log::info("OnRaceResultsContinue: Current gameflowState{}", stateName(gameFlowState));
    if (gameFlowState == GameFlowState::TOURNAMENT_RACE) {
        Race* race = raceController ? raceController->GetCurrentRace() : nullptr;
        // Singleplayer can continue before everyone has arrived, so the scores use the full
        // standings order, with unfinished cars placed by rank. They are added before the
        // tournament results are entered, so that those include this race.
        if (race && tournamentStateHandler) tournamentStateHandler->UpdateScoreOfGameParticipants(sortRaceParticipantByTimeAndRank(*race));
        EnterTournamentResults();
    } else if (gameFlowState == GameFlowState::VERSUS_RACE) {
        LoadNextMainScene(mainMenuSceneName, GameFlowState::MENU_RETURNING_FROM_VERSUS);
    }
}

// Only tests the latch and leaves setting it to OnRaceResultsContinue, which would return at once
// if it were already set here. The test keeps a double tap from sending the message twice.
void GameFlowController::OnRaceResultsContinueMultiplayer(RaceControllerHooks* raceController) {
    if (resultsContinueTaken_) return;
    Connectivity::BluetoothConnector::Instance().sendMessage(MessageStructs::Keys::RACE_RESULTS_CONTINUE,
                                                             MessageStructs::EmptyMessage{});
    engine::Log::info("GameFlowController Server: Sent OnRaceResultsConinue Message");
    OnRaceResultsContinue(raceController);
}
