// The race controller of a Bluetooth race over the in-memory link pair: this phone's controller
// on one end, the other phone played by the test on the other end.
#include <gtest/gtest.h>

#include "core/MultiplayerRace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "multiplayer/Basic.h"
#include "multiplayer/Countdown.h"
#include "multiplayer/RaceResult.h"
#include "multiplayer/Rocket_Following_Data.h"
#include "multiplayer/Rocket_Following_Explosion.h"
#include "multiplayer/Rocket_Following_Generation.h"
#include "unit/core/RaceControllerTestSupport.h"
#include "vehicles/Vehicle.h"
#include "unit/multiplayer/LinkTestSupport.h"

using namespace racecontroller_test;
using namespace MessageStructs;
using race_test::FixedClock;
using race_test::gameParticipant;
using Purpose = RaceParticipant::Purpose;
using State = RaceParticipant::State;

namespace {

// The clock starts here and moves only when a test sets it, so moments such as kT0 + 4000 are met
// exactly, however many frames run.
constexpr int64_t kT0 = 2'000'000;  // ms

// The usual course of a test: race() builds the scene as server or client, raceStarted() takes a
// client through the countdown, peerSends() puts a message on the link, frames() lets the
// controller read it, and sent() shows what this phone answered.
class RaceControllerMultiplayer : public multiplayer_test::ConnectorFixture {
protected:
    RaceControllerMultiplayer() : clock_(kT0) {
        // Pausing loads this scene, so an empty one has to be registered.
        engine::SceneRegistry::add(RaceController::kPauseMenuScene, [](engine::Scene&) {});
        link();
        // Made before any race, because the controller finds its connection under this object
        // name.
        linkObject = &engine().createObject(BluetoothConnectionHooks::kObjectName).addComponent<FakeLink>();
    }
    ~RaceControllerMultiplayer() override {
        // The participants point at mine_ and theirs_, which are declared after scene_ and would
        // be destroyed before it. Dropping the scene here keeps those pointers valid for as long
        // as it lives.
        scene_.reset();
    }

    // This phone's player 0 against the other phone's player 1.
    RaceScene& race(bool server) {
        // The role is set before the scene is built, so the controller has it from its first step.
        linkObject->server = server;
        scene_ = std::make_unique<RaceScene>(engine(), buildInfo(SingleMultiPlayerMode::Multiplayer),
                                             std::vector<GameParticipant>{gameParticipant(0, Purpose::PLAYER_MULTI),
                                                                          gameParticipant(1, Purpose::ENEMY_MULTI_HUMAN)});
        // Bare pointers to the fixture's own cars; the participants do not own them.
        scene_->participant(0).vehicle = &mine_;
        scene_->participant(1).vehicle = &theirs_;
        return *scene_;
    }
    // Holds only because race() builds the scene in multiplayer mode; the first test confirms the
    // type with a dynamic_cast.
    MultiplayerRace& mp() { return static_cast<MultiplayerRace&>(scene_->race()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().runFrame();
    }
    // Every record of that key this phone sent since the last call.
    template <class T>
    std::vector<T> sent(Keys key) {
        // Empties the other end of the link into outbox_, then takes out only the records of the
        // wanted key. The rest stay for a later call, so asking for a countdown start does not
        // lose a ready report that came with it. T must be the struct that belongs to the key.
        for (auto& message : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(peer().fetchMessages()))
            outbox_.push_back(std::move(message));
        std::vector<T> records;
        for (auto it = outbox_.begin(); it != outbox_.end();) {
            if (MessageProcessingUtils::GetKeyFromMessage(*it) == keyByte(key)) {
                records.push_back(MessageProcessingUtils::ConvertByteArrayToStruct<T>(MessageProcessingUtils::SplitKeyFromMessage(*it)));
                // erase already returns the next element; advancing as well would skip a message.
                it = outbox_.erase(it);
            } else {
                ++it;
            }
        }
        return records;
    }
    // Runs the countdown to its end, as the client with the given race id.
    void raceStarted(RaceScene& s, int32_t raceID) {
        // The first frame reads the start message and sets up the countdown; the clock then jumps
        // to the start time and the second frame ends it. This expects a client with no clock
        // offset, as race(false) gives by default: with an offset the local start would not fall
        // on kT0 + 4000.
        peerSends(Keys::START_COUNTDOWN, Countdown(kT0, kT0 + 4000, raceID));
        frames(1);
        clock_.set(kT0 + 4000);
        frames(1);
        ASSERT_EQ(s.participant(1).raceState, State::IN_RACE);
    }

    FixedClock clock_;
    FakeLink* linkObject = nullptr;
    ScratchUser user_;
    std::unique_ptr<RaceScene> scene_;
    FakeMultiCar mine_, theirs_;
    // Messages already fetched from the link but not yet asked for by key.
    std::vector<engine::link::Bytes> outbox_;
};

TEST_F(RaceControllerMultiplayer, TheServerStartsOnceBothAreReadyAndSendsItsStartWithTheRaceId) {
    RaceScene& s = race(true);
    ASSERT_NE(dynamic_cast<MultiplayerRace*>(&s.race()), nullptr);
    EXPECT_TRUE(s.race().catchingUpEnabled);
    EXPECT_EQ(s.controller->bluetoothConnection(), linkObject);

    // Marks this player ready and reports it at once, without waiting for a frame.
    s.controller->MeReadyForCountdown();
    EXPECT_EQ(s.participant(0).raceState, State::READY_TO_START_COUNTDOWN);
    EXPECT_EQ(s.controller->Countdown(), nullptr);  // the other phone is not ready yet
    const auto ready = sent<Basic>(Keys::READY_TO_START_COUNTDOWN);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].sendTime, kT0);

    // The second ready report completes the pair, and the server sets the start 4000 ms after its
    // clock. The same race ID must reach both cars and the message, because later rocket messages
    // are matched by it.
    peerSends(Keys::READY_TO_START_COUNTDOWN, Basic(kT0));
    frames(1);
    ASSERT_NE(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.race().startTime, kT0 + 4000);
    EXPECT_EQ(mine_.raceID, mp().id);
    EXPECT_EQ(theirs_.raceID, mp().id);
    const auto start = sent<Countdown>(Keys::START_COUNTDOWN);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].dataTime, kT0 + 4000);
    EXPECT_EQ(start[0].raceID, mp().id);

    // A repeated ready report neither restarts the countdown nor sends a second start.
    peerSends(Keys::READY_TO_START_COUNTDOWN, Basic(kT0));
    frames(1);
    EXPECT_TRUE(sent<Countdown>(Keys::START_COUNTDOWN).empty());

    // The countdown ends when the clock equals the start time, not one step later. The single
    // entry in modes shows that the other car was switched to racing exactly once.
    clock_.set(kT0 + 4000);
    frames(1);
    EXPECT_EQ(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.participant(1).raceState, State::IN_RACE);
    EXPECT_EQ(theirs_.modes, std::vector<VehicleMode>{VehicleMode::RACING});
}

TEST_F(RaceControllerMultiplayer, AReadyReportThatArrivedBeforeTheRaceIsNotLost) {
    // The other phone reports ready while this one is still loading: stored, no listener yet.
    peerSends(Keys::READY_TO_START_COUNTDOWN, Basic(kT0));
    // Stores the report before there is a controller to hear it.
    connector().fetchAndStoreMessages();
    RaceScene& s = race(true);
    // No frame has run since the scene was built, so the controller must have picked up the stored
    // report while being set up.
    EXPECT_EQ(s.participant(1).raceState, State::READY_TO_START_COUNTDOWN);
    s.controller->MeReadyForCountdown();
    EXPECT_NE(s.controller->Countdown(), nullptr);
}

TEST_F(RaceControllerMultiplayer, AReadyReportHeardByAnotherListenerStillCounts) {
    RaceScene& s = race(true);
    // The scene builder's helper registered last and only asks for the countdown check.
    RaceController* controller = s.controller;
    // CheckForCountdownStart has to take in the waiting report itself; it cannot count on the
    // controller's own listener having run first.
    connector().registerMessageListenerForKey(keyByte(Keys::READY_TO_START_COUNTDOWN),
                                              [controller] { controller->CheckForCountdownStart(); });
    s.controller->MeReadyForCountdown();
    peerSends(Keys::READY_TO_START_COUNTDOWN, Basic(kT0));
    frames(1);
    EXPECT_NE(s.controller->Countdown(), nullptr);
}

TEST_F(RaceControllerMultiplayer, TheReadyReportIsRepeatedEachSecondUntilTheCountdownRuns) {
    // A report that reaches the other phone while it changes scenes is emptied out with the menu's
    // messages; without a repeat both phones would wait for ever.
    RaceScene& s = race(false);
    s.controller->MeReadyForCountdown();
    EXPECT_EQ(sent<Basic>(Keys::READY_TO_START_COUNTDOWN).size(), 1u);
    // 155 frames of 20 ms. The five beyond three seconds keep the third repeat from hanging on
    // rounding. The race clock stands still meanwhile, so the repeats are paced by engine time.
    frames(50 * 3 + 5);  // 3.1 s
    EXPECT_EQ(sent<Basic>(Keys::READY_TO_START_COUNTDOWN).size(), 3u);
    peerSends(Keys::START_COUNTDOWN, Countdown(kT0, kT0 + 4000, 7));
    frames(1);
    ASSERT_NE(s.controller->Countdown(), nullptr);
    // The result is dropped on purpose: this clears out the reports sent so far, so the last check
    // sees only those sent after the countdown began.
    sent<Basic>(Keys::READY_TO_START_COUNTDOWN);
    // The clock still reads kT0, so the countdown is running through all of these frames.
    frames(50 * 3);
    EXPECT_TRUE(sent<Basic>(Keys::READY_TO_START_COUNTDOWN).empty());
}

TEST_F(RaceControllerMultiplayer, TheClientConvertsTheServersStartWithTheClockOffset) {
    linkObject->offset_ms = 120;  // the server's clock reads 120 ms more than this one's
    RaceScene& s = race(false);
    s.controller->MeReadyForCountdown();
    peerSends(Keys::READY_TO_START_COUNTDOWN, Basic(kT0));
    frames(1);
    EXPECT_EQ(s.controller->Countdown(), nullptr);  // only the server starts

    const int64_t T = kT0 + 4100;
    // The start is given in the server's time. T is kT0 + 4100 there, which is kT0 + 3980 on this
    // phone, so the interface is told 3980 ms. The message's own send time does not enter into it.
    peerSends(Keys::START_COUNTDOWN, Countdown(kT0 + 100, T, 4711));
    frames(1);
    ASSERT_NE(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.race().startTime, T - 120);
    EXPECT_EQ(s.controller->Countdown()->StartTime(), T - 120);
    EXPECT_EQ(mp().id, 4711);
    EXPECT_EQ(mine_.raceID, 4711);
    EXPECT_EQ(s.ui->countdowns, std::vector<int64_t>{T - 120 - kT0});
    // The client follows the start and does not announce one of its own.
    EXPECT_TRUE(sent<Countdown>(Keys::START_COUNTDOWN).empty());

    // One millisecond before the converted start the countdown still runs; at T - 120 it is over.
    // A client that used T unconverted would fail the second step.
    clock_.set(T - 121);
    frames(1);
    EXPECT_NE(s.controller->Countdown(), nullptr);
    clock_.set(T - 120);
    frames(1);
    EXPECT_EQ(s.controller->Countdown(), nullptr);
    EXPECT_EQ(s.participant(0).raceState, State::IN_RACE);
}

TEST_F(RaceControllerMultiplayer, TheOtherPhonesFinishCountsOnlyForItsPlayerWhileRacingAndOnce) {
    RaceScene& s = race(false);
    // A finish reported too early is neither applied nor kept for later: once the race runs, the
    // remote time is still 0 in the first row below.
    peerSends(Keys::SUBMIT_RACE_TIME, RaceResult(1, 5000));  // before the race has started
    frames(1);
    EXPECT_EQ(s.participant(1).raceState, State::NONE);

    raceStarted(s, 9);
    // The rows run in order on one race and build on each other. The third finishes the other
    // player at 61000, and only then can the fourth show that 99000 does not overwrite it.
    const struct {
        int32_t id;
        int64_t time_ms;
        State remoteAfter;
        int64_t remoteTimeAfter;
    } reports[] = {
        {0, 1000, State::IN_RACE, 0},         // this phone's own player: not for the other phone to say
        {7, 1000, State::IN_RACE, 0},         // nobody in this race
        {1, 61000, State::IN_FINISH, 61000},  // the other phone's player
        {1, 99000, State::IN_FINISH, 61000},  // a second report changes nothing
    };
    for (const auto& r : reports) {
        peerSends(Keys::SUBMIT_RACE_TIME, RaceResult(r.id, r.time_ms));
        frames(1);
        EXPECT_EQ(s.participant(1).raceState, r.remoteAfter) << r.id << " " << r.time_ms;
        EXPECT_EQ(s.participant(1).raceTime, r.remoteTimeAfter) << r.id << " " << r.time_ms;
        EXPECT_EQ(s.participant(0).raceState, State::IN_RACE);
    }
}

TEST_F(RaceControllerMultiplayer, BothPhonesPauseAndResumeTogether) {
    RaceScene& s = race(false);
    raceStarted(s, 9);

    // With true the pause is also sent to the other phone.
    s.controller->PauseGame(true, s.ui);
    ASSERT_EQ(sent<Basic>(Keys::PAUSE_GAME).size(), 1u);
    // The other phone follows and echoes nothing; its own pause arriving here finds this one paused.
    peerSends(Keys::PAUSE_GAME, Basic(0));
    frames(1);
    EXPECT_TRUE(s.controller->IsGamePaused());
    EXPECT_TRUE(sent<Basic>(Keys::PAUSE_GAME).empty());

    // A resume that comes from the other phone is carried out but not sent back; an echo would
    // bounce between the two.
    peerSends(Keys::UNPAUSE_GAME, Basic(0));
    frames(1);
    EXPECT_FALSE(s.controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_TRUE(sent<Basic>(Keys::UNPAUSE_GAME).empty());

    // This time the pause starts on the other phone: time stops and the race interface is hidden,
    // though nothing was pressed here. Resuming locally then sends one message.
    peerSends(Keys::PAUSE_GAME, Basic(0));
    frames(1);
    EXPECT_TRUE(s.controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_FALSE(s.ui->visible);
    s.controller->UnPauseGame(true);
    EXPECT_EQ(sent<Basic>(Keys::UNPAUSE_GAME).size(), 1u);
}

TEST_F(RaceControllerMultiplayer, ARemotePauseAfterThisPlayerFinishedLeavesTheGameRunning) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // Puts the race by hand into the state after this player's finish. The frame after the destroy
    // lets the interface go before the pause arrives, so the controller has none to hide and must
    // not stop time or load the pause menu.
    s.race().isPlayerFinished = true;
    s.ui->object().destroy();  // the results replace the race interface
    frames(1);
    peerSends(Keys::PAUSE_GAME, Basic(0));
    frames(1);
    EXPECT_FALSE(s.controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 1.0f);
    EXPECT_FALSE(engine().scenes().isLoaded(RaceController::kPauseMenuScene));
}

TEST_F(RaceControllerMultiplayer, QuitOnBothPhonesAtOnceQuitsAndSendsOnce) {
    RaceScene& s = race(false);
    // The local press comes first and sends the message. The same request from the other phone
    // then finds the exit under way and must not start it again.
    s.controller->OnHardExitGame();
    peerSends(Keys::HARD_EXIT_GAME, Basic(0));
    frames(1);
    EXPECT_EQ(s.gameFlow->hardExits, 1);
    EXPECT_EQ(sent<Basic>(Keys::HARD_EXIT_GAME).size(), 1u);
}

TEST_F(RaceControllerMultiplayer, TheOtherPhonesRestartRestartsHereWithoutAnEcho) {
    RaceScene& s = race(false);
    // The reverse order of the quit test: the other phone's message comes first, so the later
    // press here neither restarts again nor sends anything.
    peerSends(Keys::RESTART_GAME, Basic(0));
    frames(1);
    s.controller->OnRestartRace();  // pressed here too before the scene changes
    EXPECT_EQ(s.gameFlow->restarts, 1);
    EXPECT_TRUE(sent<Basic>(Keys::RESTART_GAME).empty());
}

TEST_F(RaceControllerMultiplayer, RocketPosesKeepTheHighestNumberAndDropOtherRaces) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // x repeats the message number, so the test can tell that number and position were kept from
    // the same message.
    auto pose = [](int32_t msgNr, int32_t raceID, float x) {
        Rocket_Following_Data d;
        d.msgNr = msgNr;
        d.raceID = raceID;
        d.rocketID_AssignedParticpant = 1;
        d.rocketID_RocketInstance = 3;
        d.position = {x, 0, 0};
        return d;
    };
    // Launches rocket 1_3 of race 9, fired by player 1 at player 0. Without it the poses below
    // would belong to no rocket known here and be dropped.
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 3, 1, 0));
    frames(1);
    // All four arrive within one frame. 6 comes after 7 and is out of date; 8 is the highest
    // number but belongs to race 10. That leaves 7.
    for (const auto& d : {pose(5, 9, 5), pose(7, 9, 7), pose(6, 9, 6), pose(8, 10, 8)})
        peerSends(Keys::ROCKET_FOLLOWING_DATA, d);
    frames(1);
    const auto kept = s.controller->GetLatestRocketFollowingStateBT("1_3");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->msgNr, 7);
    EXPECT_FLOAT_EQ(kept->position.x, 7.0f);
    (void)s;
}

TEST_F(RaceControllerMultiplayer, TheOtherPhonesRocketIsCopiedAndExplodedByItsMessages) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // The copy starts half a metre above the sender's car, so (3, 0, 4) becomes (3, 0.5, 4).
    theirs_.position = {3, 0, 4};
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 10, 1, 0, 1, 0));  // another race
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 0, 1, 0));
    frames(1);
    ASSERT_EQ(s.map.rockets.size(), 1u);
    FakeRocket& copy = *s.map.rockets[0];
    EXPECT_EQ(copy.id, "1_0");
    EXPECT_FALSE(copy.asActor);
    EXPECT_EQ(copy.position, glm::vec3(3, 0.5f, 4));
    EXPECT_EQ(copy.sender, &theirs_);
    EXPECT_EQ(copy.aim, &mine_);
    EXPECT_EQ(copy.raceID, 9);
    EXPECT_EQ(s.race().GetRocket("1_0"), &copy);

    // An explosion for race 10 must leave the rocket of race 9 flying, even though the rocket ID
    // is the same.
    peerSends(Keys::ROCKET_FOLLOWING_EXPLOSION, Rocket_Following_Explosion(kT0, 10, 1, 0, 1, 0, true));  // another race
    frames(1);
    EXPECT_TRUE(copy.explosions.empty());
    // The explosion takes the ID out of the race's table at once, while the object itself is only
    // due for deletion after 3 s. That is why copy can still be read below.
    peerSends(Keys::ROCKET_FOLLOWING_EXPLOSION, Rocket_Following_Explosion(kT0, 9, 1, 0, 1, 0, true));
    frames(1);
    EXPECT_EQ(copy.explosions.size(), 1u);
    EXPECT_EQ(s.ui->infoTexts, std::vector<std::string>{"Got hit by a rocket!"});
    EXPECT_EQ(s.race().GetRocket("1_0"), nullptr);
    EXPECT_FLOAT_EQ(copy.deletedAfter_s, 3.0f);
}

TEST_F(RaceControllerMultiplayer, ALaunchHereIsAnnouncedWithTheRaceIdAndTheOtherPlayerAsAim) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // The item is given directly, so no pick-up is needed before the launch.
    s.participant(0).currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    s.controller->ActivateItem(s.participant(0));
    ASSERT_EQ(s.map.rockets.size(), 1u);
    EXPECT_EQ(s.map.rockets[0]->raceID, 9);
    const auto launches = sent<Rocket_Following_Generation>(Keys::ROCKET_FOLLOWING_GENERATION);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].raceID, 9);
    EXPECT_EQ(launches[0].rocketID_AssignedParticipant, 0);
    EXPECT_EQ(launches[0].rocketID_RocketInstance, 0);
    EXPECT_EQ(launches[0].sender_ID, 0);
    EXPECT_EQ(launches[0].aim_ID, 1);

    // A miss still tells the other phone, with killed false.
    s.controller->ExplodeRocket_AsActor(*s.map.rockets[0], nullptr);
    // The null above means that nobody was hit.
    const auto explosions = sent<Rocket_Following_Explosion>(Keys::ROCKET_FOLLOWING_EXPLOSION);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FALSE(explosions[0].killed);
    EXPECT_EQ(s.ui->infoTexts, std::vector<std::string>{"Missed enemy."});
}

// The other phone's rocket messages are checked before anything is made or stored.
TEST_F(RaceControllerMultiplayer, RocketLaunchesFromThePeerAreRefusedUnlessTheOtherPlayerFiresANewRocket) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    struct Case {
        int32_t participantPart, instance, sender;
        bool copied;
        const char* why;
    };
    const Case cases[] = {
        {0, 0, 0, false, "this phone's player cannot fire there"},
        {0, 1, 1, false, "the ID's first part must be the sender"},
        {5, 0, 5, false, "nobody of that number races"},
        {1, 0, 1, true, "the other player's first rocket"},
        {1, 0, 1, false, "the same rocket twice"},
    };
    // The number of copies ever made. It rises only with an accepted row, so each refused row must
    // leave the map's list as it was.
    size_t expected = 0;
    for (const Case& c : cases) {
        peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, c.participantPart, c.instance, c.sender, 0));
        frames(1);
        if (c.copied) ++expected;
        EXPECT_EQ(s.map.rockets.size(), expected) << c.why;
    }
    // Exploded and gone from the table, the ID still may not come back in this race.
    peerSends(Keys::ROCKET_FOLLOWING_EXPLOSION, Rocket_Following_Explosion(kT0, 9, 1, 0, 1, 0, false));
    // The exploded rocket leaves the race's table but stays in the map's list of made rockets. The
    // refusal that follows therefore cannot come from the table alone: used IDs have to be
    // remembered for the whole race.
    frames(1);
    ASSERT_EQ(s.race().GetRocket("1_0"), nullptr);
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 0, 1, 0));
    frames(1);
    EXPECT_EQ(s.map.rockets.size(), expected);
    // At most eight copies fly at once.
    for (int32_t n = 1; n <= 9; ++n) peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, n, 1, 0));
    // Nine new IDs in one frame and room for eight, so one is refused. The exploded rocket no
    // longer counts towards the limit: the map has made 1 + 8, while the race's table holds 8.
    frames(1);
    EXPECT_EQ(s.map.rockets.size(), expected + RaceController::kMaxRocketCopies);
    EXPECT_EQ(s.race().rockets.size(), RaceController::kMaxRocketCopies);
}

TEST_F(RaceControllerMultiplayer, RocketPosesAreKeptOnlyForCopiesFlyingHereAndOnlyWhenPlausible) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 0, 1, 0));
    frames(1);
    auto pose = [](int32_t instance, int32_t msgNr, glm::vec3 position, glm::vec3 velocity) {
        Rocket_Following_Data d;
        d.raceID = 9;
        d.msgNr = msgNr;
        d.rocketID_AssignedParticpant = 1;
        d.rocketID_RocketInstance = instance;
        d.position = position;
        d.velocity = velocity;
        return d;
    };
    // Only this pose is acceptable. The next two carry higher numbers and would replace it if the
    // number alone decided, so finding number 1 kept shows that they were refused for their
    // position and speed. Both lie just beyond the limit.
    peerSends(Keys::ROCKET_FOLLOWING_DATA, pose(0, 1, {10, 2, 0}, {50, 0, 0}));
    peerSends(Keys::ROCKET_FOLLOWING_DATA, pose(0, 2, {10001, 2, 0}, {50, 0, 0}));  // past 10 km
    peerSends(Keys::ROCKET_FOLLOWING_DATA, pose(0, 3, {12, 2, 0}, {301, 0, 0}));    // faster than 300 m/s
    peerSends(Keys::ROCKET_FOLLOWING_DATA, pose(4, 1, {10, 2, 0}, {50, 0, 0}));     // no such rocket here
    frames(1);
    const auto kept = s.controller->GetLatestRocketFollowingStateBT("1_0");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->msgNr, 1);
    EXPECT_FALSE(s.controller->GetLatestRocketFollowingStateBT("1_4").has_value());
}

// A car of the real class, never started: enough to see a rocket spin being asked of it.
class SpinProbeCar : public Vehicle {
public:
    void ReCalcInertiaTensor() override {}
    void FetchInput() override {}
};

TEST_F(RaceControllerMultiplayer, AnExplosionMessageNeverSpinsTheCarThatFiredTheRocket) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // The parent is switched off before the cars are added under it, which keeps them from
    // starting.
    auto& holder = engine().createObject("ProbeCars");
    holder.setActive(false);
    auto& shooter = engine().createObject("Shooter", &holder).addComponent<SpinProbeCar>();
    auto& victim = engine().createObject("Victim", &holder).addComponent<SpinProbeCar>();
    // Real cars replace the fakes before the launches, because a copy takes its sender from the
    // participant at that moment.
    s.participant(1).vehicle = &shooter;
    s.participant(0).vehicle = &victim;
    // Two rockets, since one ID can explode only once and the test needs two explosions.
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 0, 1, 0));
    peerSends(Keys::ROCKET_FOLLOWING_GENERATION, Rocket_Following_Generation(kT0, 9, 1, 1, 1, 0));
    frames(1);
    ASSERT_EQ(s.map.rockets.size(), 2u);
    EXPECT_EQ(s.map.rockets[0]->sender, &shooter);
    // The first names its own shooter as the victim; the second this phone's player.
    peerSends(Keys::ROCKET_FOLLOWING_EXPLOSION, Rocket_Following_Explosion(kT0, 9, 1, 0, 1, 1, true));
    frames(1);
    // The named victim is the shooter, so no spin is asked for, yet the rocket itself still
    // explodes.
    EXPECT_FALSE(shooter.physicsState.hasToStartRocketSpin);
    EXPECT_EQ(s.map.rockets[0]->explosions.size(), 1u);
    peerSends(Keys::ROCKET_FOLLOWING_EXPLOSION, Rocket_Following_Explosion(kT0, 9, 1, 1, 1, 0, true));
    frames(1);
    EXPECT_TRUE(victim.physicsState.hasToStartRocketSpin);
    // Puts the fixture's own cars back, so the participants no longer point at the probe cars when
    // the scene is torn down.
    s.participant(0).vehicle = &mine_;
    s.participant(1).vehicle = &theirs_;
}

TEST_F(RaceControllerMultiplayer, TheSamePhoneHandBackComparesMessageNumbersPerRocket) {
    RaceScene& s = race(false);
    raceStarted(s, 9);
    // These poses are for rockets of this phone's own player, and no launch comes before them:
    // this way in does not ask for a known rocket.
    auto pose = [](int32_t instance, int32_t msgNr) {
        Rocket_Following_Data d;
        d.raceID = 9;
        d.msgNr = msgNr;
        d.rocketID_AssignedParticpant = 0;
        d.rocketID_RocketInstance = instance;
        return d;
    };
    // The second argument is the delay before the pose is handed over. 41 arrives before 39, so 39
    // is out of date when it comes.
    s.controller->SendRocketInfoToEnemyOnSameDevice(pose(0, 40), 50);
    s.controller->SendRocketInfoToEnemyOnSameDevice(pose(0, 41), 120);
    s.controller->SendRocketInfoToEnemyOnSameDevice(pose(0, 39), 200);  // overtaken on the way: dropped
    s.controller->SendRocketInfoToEnemyOnSameDevice(pose(1, 0), 250);   // a second rocket starts at 0
    // Twenty frames make 0.4 s, enough for the longest delay of 250 to run out.
    frames(20);
    ASSERT_TRUE(s.controller->GetLatestRocketFollowingStateBT("0_0").has_value());
    EXPECT_EQ(s.controller->GetLatestRocketFollowingStateBT("0_0")->msgNr, 41);
    // With one highest number shared by all rockets, 0 would lose against 41 and the second rocket
    // would have no pose.
    ASSERT_TRUE(s.controller->GetLatestRocketFollowingStateBT("0_1").has_value());
    EXPECT_EQ(s.controller->GetLatestRocketFollowingStateBT("0_1")->msgNr, 0);
}

}  // namespace
