// The race controller in a single-player race: the race choice, the progress and ranking cadence,
// the countdown, pause and resume, quit and restart, and items.
#include <gtest/gtest.h>

#include "core/BezierSpline.h"
#include "core/MultiplayerRace.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"
#include "unit/core/IdealLineTestSupport.h"
#include "unit/core/RaceControllerTestSupport.h"

using namespace racecontroller_test;
using race_test::FakeVehicle;
using race_test::FixedClock;
using race_test::gameParticipant;
using Purpose = RaceParticipant::Purpose;
using State = RaceParticipant::State;
using CountdownState = CountdownHandler::CountdownState;

namespace {

constexpr int64_t kT0 = 1'000'000;  // ms, the fixed clock at the start of each test

// The fixture owns the fixed clock, the cars and the scene, while participants and controller hold
// plain pointers into them. Time in these tests has two independent sources: frames advance
// through the engine, and milliseconds change only when a test sets clock_.
class RaceControllerTest : public testsupport::EngineFixture {
protected:
    // The registered pause menu builds nothing, so PauseGame can load it by name and its presence
    // shows only through isLoaded.
    RaceControllerTest() : clock_(kT0) { engine::SceneRegistry::add(RaceController::kPauseMenuScene, [](engine::Scene&) {}); }

    // A player and two opponents, each with a fake car.
    RaceScene& singleplayer(bool withUi = true) {
        // RaceScene runs one frame in its constructor, and the race is built in that frame. The
        // participants therefore exist as soon as the constructor returns, and the cars can be
        // attached to them.
        scene_ = std::make_unique<RaceScene>(engine(), buildInfo(SingleMultiPlayerMode::Singleplayer),
                                             std::vector<GameParticipant>{gameParticipant(0, Purpose::PLAYER_SINGLE),
                                                                          gameParticipant(1, Purpose::ENEMY_SINGLE_KI),
                                                                          gameParticipant(2, Purpose::ENEMY_SINGLE_KI)},
                                             withUi);
        for (int32_t id = 0; id < 3; ++id) scene_->participant(id).vehicle = &cars_[static_cast<size_t>(id)];
        return *scene_;
    }
    // The clock stands still during these frames, so a test can run several of them at one exact
    // millisecond.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame();
    }

    // Declared first, so it is destroyed last: the private data folder is in force before the
    // scene exists and is lifted after the scene has gone.
    ScratchUser user_;
    FixedClock clock_;
    std::unique_ptr<RaceScene> scene_;
    std::array<FakeVehicle, 3> cars_;
};

// The frame in the scene's constructor builds the race but starts no countdown; that takes a call
// of StartCountdown. The three laps are the default of buildInfo.
TEST_F(RaceControllerTest, TheGameFlowsSingleplayerRaceIsBuiltWithCatchUpAndNoCountdownYet) {
    RaceScene& s = singleplayer();
    ASSERT_NE(s.controller->currentRace(), nullptr);
    EXPECT_NE(dynamic_cast<SingleplayerRace*>(&s.race()), nullptr);
    EXPECT_EQ(s.race().Participants().size(), 3u);
    EXPECT_EQ(s.race().laps, 3);
    EXPECT_TRUE(s.race().catchingUpEnabled);
    EXPECT_EQ(s.race().raceController, s.controller);
    EXPECT_EQ(s.controller->Countdown(), nullptr);
}

// Here currentRace() stays null, so the race() and participant() helpers of the scene must not be
// called: both dereference it.
TEST_F(RaceControllerTest, AModeTheGameFlowCannotRaceBuildsNoRace) {
    RaceScene s(engine(), buildInfo(SingleMultiPlayerMode::None), {gameParticipant(0, Purpose::PLAYER_SINGLE)});
    EXPECT_EQ(s.controller->currentRace(), nullptr);
    // Ten frames span more than one full eight-frame ranking cycle, so both the refresh and the
    // ranking come due at least once without a race.
    frames(10);  // the cadence and every operation live with no race
    s.controller->ActivateBoostItemAsPlayer();
    s.controller->RespawnPlayerToLastKnownRaceProgress();
    EXPECT_EQ(s.controller->currentRace(), nullptr);
    // Pause and resume still stop and restart the game's clock without a race.
    engine().setTimeScale(0.5f);
    // The scale of 0.5 tells a true restore from a reset to the normal scale of 1.
    s.controller->PauseGame(true, s.ui);
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    s.controller->UnPauseGame(true);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.5f);
}

// Before each frame the test plants a one-entry table and clears the ranks, then reads from the
// result which steps ran. Three entries prove a refresh, and a rank other than 0 proves a ranking.
TEST_F(RaceControllerTest, ProgressRefreshesEveryFourthFrameAndRankingEveryEighthAfterIt) {
    RaceScene& s = singleplayer();
    Race& race = s.race();
    // Without an ideal line no participant yields progress and a refresh would leave the table
    // empty. The cars stand in the middle of segments 0, 1 and 2.
    race.bezierCurves[0] = idealline_test::build(idealline_test::ringKnots(8, 100.0f));
    for (int32_t id = 0; id < 3; ++id)
        cars_[static_cast<size_t>(id)].position =
            BezierSpline::GetPointAtInterpolationValue(0.5f, *race.bezierCurves[0]->splines[static_cast<size_t>(id)]);

    std::vector<int64_t> refreshed, ranked, rankedAfterRefresh;
    while (engine().time().frameCount <= 17) {
        // Read before runFrame moves the counter on, so the lists hold the number under which each
        // frame ran.
        const int64_t f = engine().time().frameCount;
        // A stale table of one entry: a refresh replaces it with all three, a ranking ranks what it holds.
        race.currentRaceProgresses = {RaceProgress(&s.participant(0), 1, 0, 0.0f)};
        for (int32_t id = 0; id < 3; ++id) s.participant(id).currentRank = 0;
        engine().runFrame();
        if (race.currentRaceProgresses.size() == 3) refreshed.push_back(f);
        if (s.participant(0).currentRank != 0) ranked.push_back(f);
        // Participant 2 is missing from the planted table, so it gets a rank only if the refresh
        // came before the ranking within the same frame.
        if (s.participant(2).currentRank != 0) rankedAfterRefresh.push_back(f);
    }
    EXPECT_EQ(refreshed, (std::vector<int64_t>{1, 5, 9, 13, 17}));
    EXPECT_EQ(ranked, (std::vector<int64_t>{1, 9, 17}));
    EXPECT_EQ(rankedAfterRefresh, ranked);
}

// StartCountdown puts the start of the race 4000 ms after the current time. The countdown still
// exists at 3999 ms and is gone in the first frame at 4000 ms, so the end itself counts as
// reached.
TEST_F(RaceControllerTest, TheCountdownEndsAtStartPlusFourSecondsWithEveryoneRacing) {
    RaceScene& s = singleplayer();
    s.controller->StartCountdown();
    ASSERT_NE(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.controller->Countdown()->State(), CountdownState::ACTIVE);
    EXPECT_EQ(s.race().startTime, kT0 + 4000);
    EXPECT_EQ(s.ui->countdowns, std::vector<int64_t>{4000});

    clock_.set(kT0 + 3999);
    frames(3);
    ASSERT_NE(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.controller->Countdown()->CheckRemainingTime(), 1);
    // The cars are sent no mode while the countdown runs. The single RACING entry checked further
    // down is therefore the first and only switch.
    for (const auto& car : cars_) EXPECT_TRUE(car.modes.empty());
    EXPECT_EQ(s.participant(0).raceState, State::NONE);

    clock_.set(kT0 + 4000);
    frames(1);
    EXPECT_EQ(s.controller->Countdown(), nullptr);
    for (int32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(s.participant(id).raceState, State::IN_RACE);
        EXPECT_EQ(cars_[static_cast<size_t>(id)].modes, std::vector<VehicleMode>{VehicleMode::RACING});
    }
    clock_.set(kT0 + 7000);
    // The race time counts from startTime, not from the start of the countdown: 7000 - 4000 =
    // 3000.
    EXPECT_EQ(s.race().CalculateRaceTime(), 3000);
}

// The countdown would end at +4000. A pause from +1000 to +2500 lasts 1500 ms and moves both the
// start of the race and the end of the countdown to +5500.
TEST_F(RaceControllerTest, APauseDuringTheCountdownHoldsItAndShiftsItsEnd) {
    auto& audio = engine().createObject("AudioController").addComponent<FakeAudio>();
    RaceScene& s = singleplayer();
    s.controller->StartCountdown();

    clock_.set(kT0 + 1000);
    s.controller->PauseGame(true, s.ui);
    EXPECT_TRUE(s.controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_TRUE(engine().scenes().isLoaded(RaceController::kPauseMenuScene));
    EXPECT_FALSE(s.ui->visible);
    EXPECT_TRUE(audio.muted);
    EXPECT_EQ(s.controller->Countdown()->State(), CountdownState::PAUSED);
    // A paused countdown reports a fixed 10000 ms instead of the 3000 ms really left, so a caller
    // that waits for the time to run out does not see it end.
    EXPECT_EQ(s.controller->Countdown()->CheckRemainingTime(), 10000);

    // A paused countdown does not end, however long the pause.
    clock_.set(kT0 + 9000);
    frames(5);
    ASSERT_NE(s.controller->Countdown(), nullptr);
    // A second pause is a no-op: the pause still began at +1000.
    s.controller->PauseGame(true, s.ui);

    // The clock goes back from +9000 to +2500 here. Had the second pause call taken over the
    // beginning of the pause, the length would be 2500 - 9000 = -6500 instead of 1500.
    clock_.set(kT0 + 2500);  // resumed 1500 ms after the pause began
    s.controller->UnPauseGame(true);
    EXPECT_FALSE(s.controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_EQ(s.race().startTime, kT0 + 5500);
    EXPECT_EQ(s.controller->TotalTimeInPause(), 1500);
    EXPECT_EQ(s.controller->Countdown()->State(), CountdownState::ACTIVE);
    EXPECT_EQ(s.controller->Countdown()->StartTime(), kT0 + 5500);
    EXPECT_TRUE(s.ui->visible);
    EXPECT_EQ(s.ui->controlRefreshes, 1);
    EXPECT_FALSE(audio.muted);
    // Resuming takes the level from the user's settings, which belong to the scratch user here.
    // The fake starts at -1, so a volume that was never set would show.
    EXPECT_FLOAT_EQ(audio.volume, User::Instance().settings.audioPercentageOfMaxVolume);
    frames(1);  // the unload completes at the frame's end
    EXPECT_FALSE(engine().scenes().isLoaded(RaceController::kPauseMenuScene));

    // A second resume is a no-op.
    clock_.set(kT0 + 3000);
    s.controller->UnPauseGame(true);
    EXPECT_EQ(s.race().startTime, kT0 + 5500);

    // The old end at +4000 has lost its meaning: the countdown must survive until 5499 and end at
    // 5500.
    clock_.set(kT0 + 5499);
    frames(1);
    EXPECT_NE(s.controller->Countdown(), nullptr);
    clock_.set(kT0 + 5500);
    frames(1);
    EXPECT_EQ(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.participant(0).raceState, State::IN_RACE);
}

// Each resume moves startTime on by the length of its pause: 4000 + 2000 + 500 = 6500. At +14000
// the race time is then 14000 - 6500 = 7500, with no separate subtraction of pauses.
TEST_F(RaceControllerTest, RaceTimesLeaveEveryPauseOut) {
    RaceScene& s = singleplayer();
    s.controller->StartCountdown();
    clock_.set(kT0 + 4000);
    frames(1);
    // Two pauses of different length show that the total adds up; a total holding just the last
    // pause would be 500.
    const struct {
        int64_t pauseAt, resumeAt;
    } pauses[] = {{kT0 + 5000, kT0 + 7000}, {kT0 + 8000, kT0 + 8500}};
    for (const auto& p : pauses) {
        clock_.set(p.pauseAt);
        s.controller->PauseGame(true, s.ui);
        clock_.set(p.resumeAt);
        s.controller->UnPauseGame(true);
    }
    clock_.set(kT0 + 14000);  // 10 s after the start, 2.5 s of them paused
    EXPECT_EQ(s.race().CalculateRaceTime(), 7500);
    EXPECT_EQ(s.controller->TotalTimeInPause(), 2500);
}

// Resume gives back the scale found at the pause, with one exception: a scale of 0 comes back as
// 1, because restoring it would leave the game standing still after the menu closes.
TEST_F(RaceControllerTest, PauseIsAlwaysAStandstillAndResumeGivesBackTheScaleInForce) {
    RaceScene& s = singleplayer();
    // Something else (the tutorial's slow motion) has already stopped the clock of the game.
    engine().setTimeScale(0.0f);
    s.controller->PauseGame(true, s.ui);
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    s.controller->UnPauseGame(true);
    EXPECT_EQ(engine().time().timeScale, 1.0f);

    // The second round must remember 0.1 afresh and not reuse what the first pause stored.
    engine().setTimeScale(0.1f);
    s.controller->PauseGame(true, s.ui);
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    s.controller->UnPauseGame(true);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.1f);
}

// With a null interface and no audio object in the scene, pause and resume must skip both and
// still handle the time scale.
TEST_F(RaceControllerTest, PauseWithoutInterfaceOrAudioStillPausesAndResumes) {
    RaceScene& s = singleplayer(false);
    s.controller->PauseGame(false, nullptr);
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    s.controller->UnPauseGame(false);
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

// Whichever of quit and restart comes first wins, and later calls of either kind do nothing. Both
// also set the time scale from the paused 0 back to 1, since the next scene would otherwise begin
// frozen.
TEST_F(RaceControllerTest, QuitAndRestartReachTheGameFlowOnceAndOnlyOneOfThem) {
    {
        RaceScene& s = singleplayer();
        s.controller->PauseGame(true, s.ui);
        s.controller->OnHardExitGame();
        s.controller->OnHardExitGame();
        s.controller->OnRestartRace();  // the scene is already being left
        EXPECT_EQ(s.gameFlow->hardExits, 1);
        EXPECT_EQ(s.gameFlow->restarts, 0);
        EXPECT_TRUE(s.controller->hardExitExecuted);
        EXPECT_EQ(engine().time().timeScale, 1.0f);
    }
    scene_.reset();
    engine_.reset();  // one engine at a time
    engine::EngineOptions options;
    options.rethrowExceptions = true;
    // A controller that has left its scene refuses a restart, so the opposite order needs a fresh
    // engine, scene and controller.
    engine_ = std::make_unique<engine::Engine>(options);
    engine::SceneRegistry::add(RaceController::kPauseMenuScene, [](engine::Scene&) {});
    {
        RaceScene& s = singleplayer();
        s.controller->PauseGame(true, s.ui);
        s.controller->OnRestartRace();
        s.controller->OnRestartRace();
        s.controller->OnHardExitGame();
        EXPECT_EQ(s.gameFlow->restarts, 1);
        EXPECT_EQ(s.gameFlow->hardExits, 0);
        EXPECT_EQ(engine().time().timeScale, 1.0f);
    }
}

TEST_F(RaceControllerTest, ActivatingAnItemUsesItUpWhateverItWas) {
    RaceScene& s = singleplayer();
    // The columns give the item held, the consequence expected on the player and the number of
    // rockets expected on the map. NONE and RANDOM have no effect, yet the slot must be empty
    // afterwards.
    const struct {
        ItemType held;
        ItemConsequence consequence;
        size_t rockets;
    } cases[] = {
        {ItemType::NONE, ItemConsequence::NONE, 0},
        {ItemType::RANDOM, ItemConsequence::NONE, 0},
        {ItemType::BOOST_SPEED, ItemConsequence::BOOST_SPEED, 0},
        {ItemType::SHOOT_FOLLOW_ROCKET, ItemConsequence::NONE, 1},
    };
    for (const auto& c : cases) {
        RaceParticipant& player = s.participant(0);
        player.currentItemReadyForUse = c.held;
        player.currentItemConsequenceOnMe = ItemConsequence::NONE;
        s.map.rockets.clear();
        // The map owns the fake rockets and has just freed them, so the race's table must be
        // emptied too or it would still refer to them.
        s.race().rockets.clear();
        player.UseItem();  // the car controls' path: through the race's controller hooks
        EXPECT_EQ(player.currentItemReadyForUse, ItemType::NONE) << static_cast<int>(c.held);
        EXPECT_EQ(player.currentItemConsequenceOnMe, c.consequence) << static_cast<int>(c.held);
        EXPECT_EQ(s.map.rockets.size(), c.rockets) << static_cast<int>(c.held);
    }
}

// The rocket prefers a target in front even if another car is nearer. With the weights listed in
// ClosestOpponentWeighsRoadAndRanking, being behind on the road costs 196 / 4 = 49 times as much:
// at equal rank, 20 m ahead counts 400 and 10 m behind 100 * 49 = 4900.
TEST_F(RaceControllerTest, ARocketLeavesAboveTheShooterAimedAtTheNearestOpponentInFront) {
    RaceScene& s = singleplayer();
    cars_[0].position = {0, 0, 0};
    cars_[1].position = {0, 0, 20};   // ahead
    cars_[2].position = {0, 0, -10};  // behind, nearer
    s.participant(0).currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    s.controller->ActivateItem(s.participant(0));
    ASSERT_EQ(s.map.rockets.size(), 1u);
    // This reference outlives the explosion below, because the fake map keeps the rocket and
    // merely records the delay.
    const FakeRocket& rocket = *s.map.rockets[0];
    EXPECT_EQ(rocket.id, "0_0");
    EXPECT_EQ(rocket.position, glm::vec3(0, 0.5f, 0));
    EXPECT_FLOAT_EQ(rocket.height, 1.1f);
    EXPECT_TRUE(rocket.asActor);
    EXPECT_EQ(rocket.sender, &cars_[0]);
    EXPECT_EQ(rocket.aim, &cars_[1]);
    EXPECT_EQ(rocket.controller, s.controller);
    EXPECT_EQ(s.race().GetRocket("0_0"), &rocket);

    // Its explosion on a car: the shooter is told, the rocket leaves the table and goes in 6 s.
    s.controller->ExplodeRocket_AsActor(*s.map.rockets[0], &cars_[1]);
    EXPECT_EQ(s.ui->infoTexts, std::vector<std::string>{"Hit enemy!"});
    EXPECT_EQ(s.race().GetRocket("0_0"), nullptr);
    EXPECT_FLOAT_EQ(rocket.deletedAfter_s, 6.0f);
}

// The lone car has no opponent to choose, so the aim stays null, but the rocket is still generated
// and the item is not blocked.
TEST_F(RaceControllerTest, ARocketInARaceOfOneFliesWithoutAim) {
    RaceScene s(engine(), buildInfo(SingleMultiPlayerMode::Singleplayer), {gameParticipant(0, Purpose::PLAYER_SINGLE)});
    s.participant(0).vehicle = &cars_[0];
    s.participant(0).currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    s.controller->ActivateItem(s.participant(0));
    ASSERT_EQ(s.map.rockets.size(), 1u);
    EXPECT_EQ(s.map.rockets[0]->aim, nullptr);
}

// The gap must exceed 3000 ms. The call at 3000 is held back and 3001 passes; 6001 lies exactly
// 3000 after that and is held back, and 6002 passes. A suppressed call does not restart the wait,
// or 3001 would fail after 3000.
TEST_F(RaceControllerTest, AgressiveBoostingShowsAtMostOneTextInThreeSeconds) {
    RaceScene& s = singleplayer();
    for (int64_t at : {0, 1000, 3000, 3001, 6001, 6002}) {
        clock_.set(kT0 + at);
        s.controller->AgressiveBoostingAsPlayer();
    }
    ASSERT_EQ(s.ui->infoTexts.size(), 3u);  // at 0, 3001 and 6002
    // Which text appears is left open, so the test asks just that it comes from the controller's
    // list.
    for (const auto& text : s.ui->infoTexts)
        EXPECT_NE(std::find(s.controller->agressiveBoostsInfoTexts.begin(), s.controller->agressiveBoostsInfoTexts.end(), text),
                  s.controller->agressiveBoostsInfoTexts.end());
}

TEST_F(RaceControllerTest, RespawnOnTheIdealLineGoesFiveMetresUp) {
    RaceScene& s = singleplayer();
    s.controller->RespawnPlayerToLastKnownRaceProgress();  // no ideal line: nowhere to go
    EXPECT_TRUE(s.map.respawns.empty());
    s.race().bezierCurves[0] = idealline_test::build(idealline_test::ringKnots(8, 100.0f));
    // The respawn starts from the last grounded point, not from the car's position, which keeps
    // its default here. As that point lies on the line itself, the height differs by the lift of 5
    // m alone.
    cars_[0].lastGrounded = BezierSpline::GetPointAtInterpolationValue(0.5f, *s.race().bezierCurves[0]->splines[2]);
    s.controller->RespawnPlayerToLastKnownRaceProgress();
    ASSERT_EQ(s.map.respawns.size(), 1u);
    EXPECT_NEAR(s.map.respawns[0].y, cars_[0].lastGrounded.y + 5.0f, 1e-3f);
}

}  // namespace
