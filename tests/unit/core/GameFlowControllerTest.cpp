// The game flow: participants of a game, race build information, coins and personal bests after
// a race, continue acting once, quit and restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/core/Clock.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

using gameflow_test::GameFlowFixture;
using gameflow_test::RaceHolder;

class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override { ++disabled; }
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
    int disabled = 0;
};

class GameFlow : public GameFlowFixture {
protected:
    // A versus race on Hills whose player finished at `playerPlace` (1-based) among six.
    void finishVersusRace(int playerPlace, float price = 150.0f, int laps = 2) {
        menu_.settings.gameMode = GameMode::VERSUS;
        menu_.settings.price = price;
        menu_.settings.numberOfLaps = laps;
        flow().OnLeavingMenu(menu_);
        frames(1);
        std::vector<GameParticipant> participants(flow().GetGameParticipants());
        holder_.race = race_test::raceWith(participants, laps, &holder_);
        holder_.race->mapName = AvailableMaps::Hills;
        int64_t time = 60000;
        int place = 1;
        for (const auto& p : holder_.race->Participants()) {
            if (p->ID == 0) continue;
            if (place == playerPlace) ++place;  // leave the player's place free
            if (place <= 6) {
                p->raceState = RaceParticipant::State::IN_FINISH;
                p->raceTime = time + place * 1000;
            }
            ++place;
        }
        RaceParticipant* player = holder_.race->FindPlayer();
        player->raceState = RaceParticipant::State::IN_FINISH;
        player->raceTime = time + playerPlace * 1000;
        // Those behind the player are still driving when it crosses the line.
        for (const auto& p : holder_.race->Participants())
            if (p->ID != 0 && p->raceTime > player->raceTime) p->raceState = RaceParticipant::State::IN_RACE;
        flow().OnMainPlayerFinishedRace(&holder_);
        frames();
    }
    float money() { return User::Instance().settings.money; }

    FakeMenu menu_;
    RaceHolder holder_;
};

TEST_F(GameFlow, SingleplayerGameHasThePlayerAndFiveOpponentsOnAShuffledGrid) {
    User::Instance().settings.username = "Maja";
    menu_.settings.vehicleMainPlayer = AvailableVehicles::SmallBus;
    flow().OnLeavingMenu(menu_);
    const auto& participants = flow().GetGameParticipants();
    ASSERT_EQ(participants.size(), 6u);
    EXPECT_EQ(menu_.disabled, 1);
    EXPECT_EQ(participants[0].ID(), 0);
    EXPECT_EQ(participants[0].Name(), "Maja");
    EXPECT_EQ(participants[0].Purpose(), RaceParticipantPurpose::PLAYER_SINGLE);
    EXPECT_EQ(participants[0].SelectedVehicle(), AvailableVehicles::SmallBus);
    std::set<int> grid;
    for (size_t i = 0; i < participants.size(); ++i) {
        grid.insert(participants[i].StartPosition());
        if (i == 0) continue;
        EXPECT_EQ(participants[i].ID(), static_cast<int>(i));
        EXPECT_EQ(participants[i].Purpose(), RaceParticipantPurpose::ENEMY_SINGLE_KI);
        EXPECT_NE(participants[i].SelectedVehicle(), AvailableVehicles::KI_Car);
    }
    EXPECT_EQ(grid, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    frames(1);
    EXPECT_EQ(loads_.back(), "Alpha_Map_005");
}

TEST_F(GameFlow, MultiplayerIdsAgreeOnBothPhones) {
    for (auto selection : {PlayerSelection::PLAYER1, PlayerSelection::PLAYER2}) {
        menu_.settings.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
        menu_.settings.playerSelection = selection;
        menu_.settings.nameOfMultiplayerEnemy = "Remote";
        flow().OnLeavingMenu(menu_);
        const auto& p = flow().GetGameParticipants();
        ASSERT_EQ(p.size(), 2u);
        const bool client = selection == PlayerSelection::PLAYER2;
        EXPECT_EQ(p[0].ID(), client ? 1 : 0);  // the server's player is 0 on both phones
        EXPECT_EQ(p[0].Purpose(), RaceParticipantPurpose::PLAYER_MULTI);
        EXPECT_EQ(p[1].ID(), client ? 0 : 1);
        EXPECT_EQ(p[1].Name(), "Remote");
        EXPECT_EQ(p[1].Purpose(), RaceParticipantPurpose::ENEMY_MULTI_HUMAN);
        EXPECT_EQ(std::set<int>({p[0].StartPosition(), p[1].StartPosition()}), (std::set<int>{0, 1}));
    }
    menu_.settings.singleMultiPlayerMode = SingleMultiPlayerMode::None;
    EXPECT_THROW(flow().OnLeavingMenu(menu_), std::runtime_error);
}

TEST_F(GameFlow, RaceBuildInformationFollowsTheGameMode) {
    menu_.settings.numberOfLaps = 3;
    menu_.settings.mapDirection = RaceDirection::REVERSED;
    flow().OnLeavingMenu(menu_);
    RaceBuildInformation versus = flow().GetRaceBuildInformation();
    EXPECT_EQ(versus.NumberOfLaps(), 3);
    EXPECT_EQ(versus.Direction(), RaceDirection::REVERSED);

    menu_.settings.gameMode = GameMode::TOURNAMENT;
    menu_.settings.tournamentMaps = {{{AvailableMaps::Port, RaceDirection::REVERSED},
                                      {AvailableMaps::Hills, RaceDirection::NORMAL},
                                      {AvailableMaps::Desert, RaceDirection::NORMAL}}};
    flow().OnLeavingMenu(menu_);
    RaceBuildInformation tournament = flow().GetRaceBuildInformation();
    EXPECT_EQ(tournament.NumberOfLaps(), 2);  // tournaments always drive two laps
    EXPECT_EQ(tournament.Map(), AvailableMaps::Port);
    EXPECT_EQ(tournament.Direction(), RaceDirection::REVERSED);
}

TEST_F(GameFlow, ATournamentFromTheCommandLineDrivesTheLapsItAskedFor) {
    menu_.settings.gameMode = GameMode::TOURNAMENT;
    flow().SetTournamentLaps(1);
    flow().OnLeavingMenu(menu_);
    EXPECT_EQ(flow().GetRaceBuildInformation().NumberOfLaps(), 1);
}

// A race started from the command line leaves the "menu" in the frame the flow is made, before
// the flow's first frame: the flow's start must not take the race's state back to the menu's.
TEST_F(GameFlow, ARaceStartedBeforeTheFlowsFirstFrameKeepsItsStateAndShowsTimes) {
    flow().object().destroy();
    frames(1);
    flow_ = &engine_->createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    finishVersusRace(1);  // OnLeavingMenu at once, then frames
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::VERSUS_RACE);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->mode, RaceResultsThridColumnMode::TIMES);
}

// The debug finish walks the field one participant a second; leaving the race's scene before it
// is through must stop it, since the race goes with its scene.
TEST_F(GameFlow, TheDebugFinishStopsWhenTheRaceScenesGoes) {
    menu_.settings.gameMode = GameMode::VERSUS;
    flow().OnLeavingMenu(menu_);
    frames(1);
    holder_.race = race_test::raceWith(flow().GetGameParticipants(), 2, &holder_);
    holder_.race->mapName = AvailableMaps::Hills;
    RaceParticipant* player = holder_.race->FindPlayer();
    ASSERT_NE(player, nullptr);
    flow().FinishRaceDebug(*player);
    frames(60);  // a little over a second: the first two are through
    flow().LeaveGameHardExit();
    frames(400);
    int finished = 0;
    for (const auto& p : holder_.race->Participants()) finished += p->raceState == RaceParticipant::State::IN_FINISH;
    EXPECT_EQ(finished, 2);
}

// Over the link the debug finish puts this phone's player into the finish and sends its time: not
// before the countdown has ended, when the time would be negative and the other phone refuse it.
TEST_F(GameFlow, TheLinkedDebugFinishWaitsForTheStartAndThenSendsAPositiveTime) {
    menu_.settings.singleMultiPlayerMode = SingleMultiPlayerMode::Multiplayer;
    menu_.settings.nameOfMultiplayerEnemy = "Bo";
    flow().OnLeavingMenu(menu_);
    frames(1);
    engine_->createObject("BluetoothConnection");
    race_test::FakeSubmitter submitter;
    holder_.race = race_test::raceWith(flow().GetGameParticipants(), 1, &holder_);
    RaceParticipant* player = holder_.race->FindPlayer();
    ASSERT_NE(player, nullptr);
    const int64_t now = engine::Clock::Now();
    for (auto [state, start] : {std::pair{RaceParticipant::State::LOADING_MAP, int64_t{0}},
                                std::pair{RaceParticipant::State::READY_TO_START_COUNTDOWN, now + 3000}}) {
        player->raceState = state;
        holder_.race->startTime = start;
        flow().FinishRaceDebug(*player);
        EXPECT_EQ(player->raceState, state);
        EXPECT_TRUE(submitter.sent.empty());
    }
    player->raceState = RaceParticipant::State::IN_RACE;
    holder_.race->startTime = now - 5000;
    flow().FinishRaceDebug(*player);
    EXPECT_EQ(player->raceState, RaceParticipant::State::IN_FINISH);
    ASSERT_EQ(submitter.sent.size(), 1u);
    EXPECT_EQ(submitter.sent[0].first, player->ID);
    EXPECT_GE(submitter.sent[0].second, 5000);
}

TEST_F(GameFlow, VersusCoinsByPlaceWithTheFirstVictoryBonusOnce) {
    struct Case {
        int place;
        float paid;
        std::string extra;
    };
    // Price 150: first 150 + 300 bonus (no stored result yet), second 75, third 37, then nothing.
    const std::vector<Case> cases = {{1, 450.0f, ""}, {1, 150.0f, ""}, {2, 75.0f, "\nfor 2nd place"},
                                     {3, 37.0f, "\nfor 3rd place"}, {4, 0.0f, ""}, {6, 0.0f, ""}};
    for (const auto& c : cases) {
        const float before = money();
        finishVersusRace(c.place);
        ASSERT_NE(table(), nullptr);
        EXPECT_FLOAT_EQ(money() - before, c.paid) << "place " << c.place;
        EXPECT_EQ(table()->extra, c.extra);
        EXPECT_TRUE(table()->prizeShown);
        EXPECT_EQ(table()->header, "Race Results");
        EXPECT_EQ(table()->mode, RaceResultsThridColumnMode::TIMES);
        table()->onContinue();  // back to the menu for the next case
        frames(1);
    }
    // The coins went to the saved settings at once.
    User::DiscardInstance();
    EXPECT_FLOAT_EQ(money(), 100.0f + 450 + 150 + 75 + 37);
}

TEST_F(GameFlow, ResultsTableFillsAsParticipantsArriveAndPersonalBestIsStored) {
    finishVersusRace(2);
    EXPECT_EQ(table()->personalBest, "new");
    const size_t arrivedWithPlayer = table()->rows.size();
    EXPECT_EQ(arrivedWithPlayer, 2u);  // the winner and the player
    for (const auto& p : holder_.race->Participants())
        if (p->raceState != RaceParticipant::State::IN_FINISH) {
            p->raceState = RaceParticipant::State::IN_FINISH;
            p->raceTime = 99000 + p->ID;
        }
    frames(2);
    EXPECT_EQ(table()->rows.size(), 6u);
    EXPECT_EQ(table()->rows[1].ID(), 0);  // sorted by race time: the player second
    const auto stored = User::Instance().raceStatistics.GetBestRaceTimeSingleRace("Alpha_Map_005", RaceDirection::NORMAL,
                                                                                  "ki_easy", 2);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Rank(), 2);
}

// A result that could not be saved is not left showing "New Personal Best!".
TEST_F(GameFlow, AResultThatCouldNotBeSavedIsSaidOnTheResultsTable) {
    std::filesystem::remove_all(storage());
    std::ofstream(storage()) << "a file where the folder should be";
    testing::internal::CaptureStderr();
    finishVersusRace(1);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->personalBest, "not saved");
}

TEST_F(GameFlow, ContinueActsOnceAndQuitRestartFollowTheState) {
    finishVersusRace(1);
    const size_t loadsBefore = loads_.size();
    table()->onContinue();
    table()->onContinue();  // a double tap
    flow().OnRaceResultsContinue(&holder_);
    frames(1);
    EXPECT_EQ(loads_.size(), loadsBefore + 1);
    EXPECT_EQ(loads_.back(), "Menu-Alpha");
    EXPECT_EQ(flow().GetGameFlowState(), GameFlowState::MENU_RETURNING_FROM_VERSUS);

    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    flow().RestartRace();
    flow().LeaveGameHardExit();
    engine::Log::setCapture(nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"You should not be able to restart the Game in this gameFlowState",
                                                "You should not be able to leave the Game in this gameFlowState"}));
}

TEST_F(GameFlow, ACopyOfTheGameFlowInALaterSceneRemovesItself) {
    auto& second = engine_->createObject(GameFlowController::kObjectName);
    second.addComponent<GameFlowController>();
    frames(1);
    EXPECT_EQ(engine_->findComponents<GameFlowController>().size(), 1u);
    EXPECT_EQ(engine_->findComponents<GameFlowController>()[0], &flow());
}

}  // namespace
