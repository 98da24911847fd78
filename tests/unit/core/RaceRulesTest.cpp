// The race's sensor rules on sequences of sensor reports: checkpoints, laps, the finish with its
// single call into the game flow, and item pick-ups.
#include <gtest/gtest.h>

#include "core/MultiplayerExplorationRace.h"
#include "core/Race.h"
#include "core/SingleplayerExplorationRace.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "unit/core/RaceTestSupport.h"

namespace {

using namespace race_test;
using Purpose = RaceParticipant::Purpose;
using State = RaceParticipant::State;

// Five sensors, 0 (start/finish) to 4.
std::map<int32_t, engine::ObjectRef> fiveSensors() {
    // The refs stay empty because the tests report crossings by index through
    // RaceParticipantInCheckpoint, so no scene object is needed behind a sensor.
    std::map<int32_t, engine::ObjectRef> sensors;
    for (int32_t i = 0; i < 5; ++i) sensors[i] = engine::ObjectRef{};
    return sensors;
}

// A round starts at checkpoint 1 and ends on the line, so it presumes that the line was already
// crossed once. concat({0}, rounds(2)) is therefore 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0: one start and
// two full laps. A count of 0 gives an empty list.
std::vector<int32_t> rounds(int count) {
    std::vector<int32_t> reports;
    for (int i = 0; i < count; ++i) reports.insert(reports.end(), {1, 2, 3, 4, 0});
    return reports;
}

// The first list is taken by value and extended as a local copy, so callers can nest calls and
// pass braced lists such as {0}.
std::vector<int32_t> concat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each row is a whole history of reports with the state it must leave behind. Progress moves only
// to the next checkpoint in order: in {0, 3, 2, 1, 1, 2} the early 3 and 2 and the second 1 are
// dropped, which leaves progress at 2.
TEST(RaceLapRule, SequencesOfSensorReports) {
    const struct {
        const char* name;
        int32_t laps;
        std::vector<int32_t> reports;
        // The official lap goes one past the race's laps on finishing, while the displayed lap
        // stops at the last one: a 3-lap race ends with 4 and 3. The finishing crossing also
        // leaves the checkpoint at 4, whereas a counted lap that does not finish puts it back to
        // 0.
        int32_t lapOfficial, lapDisplayed, checkpoint;
        // A line crossing depends on progress. After one round, {1, 2, 4, 0} reaches the line with
        // progress 2, and the lap falls from 2 back to 1. A second 0 straight after a counted lap
        // finds progress 0 and changes nothing.
        bool finished;
    } cases[] = {
        {"first crossing starts lap 1", 3, {0}, 1, 1, 0, false},
        {"a round counts a lap", 3, concat({0}, rounds(1)), 2, 2, 0, false},
        {"a skipped checkpoint blocks counting", 3, {0, 1, 2, 4}, 1, 1, 2, false},
        {"the missing one unblocks it", 3, {0, 1, 2, 4, 3, 4}, 1, 1, 4, false},
        {"the line with a checkpoint missing restarts the count", 3, concat(concat({0}, rounds(1)), {1, 2, 4, 0}), 1,
         1, 2, false},
        {"a 1-lap race finishes on the second crossing", 1, concat({0}, rounds(1)), 2, 1, 4, true},
        {"a 3-lap race finishes after three rounds", 3, concat({0}, rounds(3)), 4, 3, 4, true},
        {"two rounds of three are not the finish", 3, concat({0}, rounds(2)), 3, 3, 0, false},
        {"the start line seen twice at the start", 2, {0, 0}, 1, 1, 0, false},
        {"the start line seen twice after a lap", 3, concat(concat({0}, rounds(1)), {0}), 2, 2, 0, false},
        {"rolling back and forth over the line after a lap", 3, concat(concat({0}, rounds(1)), {0, 0, 0}), 2, 2, 0,
         false},
        {"a repeat does not count a lap either", 3, concat(concat({0}, rounds(1)), {0, 1, 2, 3, 4, 0}), 3, 3, 0, false},
        {"a finished participant counts nothing more", 1, concat({0}, rounds(3)), 2, 1, 4, true},
        {"checkpoints out of order are ignored", 2, {0, 3, 2, 1, 1, 2}, 1, 1, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new race per row keeps laps and progress from leaking into the next one. The
        // participant is an opponent, whose finish makes no call into the game flow, so the
        // finishing rows need no scene.
        auto race = raceWith({gameParticipant(0, Purpose::ENEMY_SINGLE_KI)}, c.laps);
        race->SetupCheckpointSensors(fiveSensors());
        // The reference has to come from the race itself, since reports for a participant the race
        // does not hold are ignored.
        RaceParticipant& p = *race->GetParticipantForID(0);
        for (int32_t index : c.reports) race->RaceParticipantInCheckpoint(p, index);
        EXPECT_EQ(p.lap_official, c.lapOfficial);
        EXPECT_EQ(p.lap_displayed, c.lapDisplayed);
        EXPECT_EQ(p.checkPointProgress, c.checkpoint);
        EXPECT_EQ(p.raceState == State::IN_FINISH, c.finished);
    }
}

TEST(RaceLapRule, ANewLapStampsItsStartTime) {
    // The clock stands at 5000 for the start crossing and the checkpoints, so a stamp taken at any
    // of those moments would differ from the expected one.
    FixedClock clock(5000);
    auto race = raceWith({gameParticipant(0, Purpose::ENEMY_SINGLE_KI)}, 3);
    race->SetupCheckpointSensors(fiveSensors());
    RaceParticipant& p = *race->GetParticipantForID(0);
    race->RaceParticipantInCheckpoint(p, 0);
    for (int32_t i : {1, 2, 3, 4}) race->RaceParticipantInCheckpoint(p, i);
    // The time moves after checkpoint 4 and before the line, so 64321 can only come from the
    // crossing that begins lap 2.
    clock.set(64321);
    race->RaceParticipantInCheckpoint(p, 0);
    EXPECT_EQ(p.lapStartTime, 64321);
    EXPECT_EQ(p.largestVisitedSplineIndexOfLap, 0);
}

TEST(RaceLapRule, IgnoresExplorationRacesAndStrangers) {
    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer_Exploration, 1, GameMode::VERSUS,
                                    RaceDirection::NORMAL, AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
    const std::vector<GameParticipant> one{gameParticipant(0, Purpose::PLAYER_SINGLE)};
    // Holding both variants as Race pointers sends the same report through the base interface to
    // each of them.
    std::vector<std::unique_ptr<Race>> explorations;
    explorations.push_back(SingleplayerExplorationRace::GenerateFromRaceBuildInformation(nullptr, info, one));
    explorations.push_back(MultiplayerExplorationRace::GenerateFromRaceBuildInformation(nullptr, info, one));
    for (auto& race : explorations) {
        // The sensors are set up here as well, so the lap staying at 0 is not due to a race
        // without sensors. In a racing variant the same single report would give lap 1.
        race->SetupCheckpointSensors(fiveSensors());
        race->RaceParticipantInCheckpoint(*race->GetParticipantForID(0), 0);
        EXPECT_EQ(race->GetParticipantForID(0)->lap_official, 0);
    }

    auto race = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1);
    race->SetupCheckpointSensors(fiveSensors());
    // The stranger matches the race's participant in ID and purpose and differs only as an object,
    // so a look-up by ID alone would let it through.
    auto stranger = RaceParticipant::GenerateNew(Purpose::PLAYER_SINGLE, 0);  // same ID, not the race's own
    race->RaceParticipantInCheckpoint(*stranger, 0);
    EXPECT_EQ(stranger->lap_official, 0);
    // The report must not be credited to the race's own participant with ID 0 either.
    EXPECT_EQ(race->GetParticipantForID(0)->lap_official, 0);
}

// Adds a fake game flow and a fixed clock to the engine fixture, so that finish times are exact
// and calls to the game flow can be counted. Finish times are the clock's value minus the race's
// startTime.
class RaceFinishTest : public testsupport::EngineFixture {
protected:
    RaceFinishTest() : clock_(100000) {
        // The object's name matters: the race reaches the game flow through the scene object
        // called "GameFlowController", and the tests never hand the fake to the race.
        gameFlow_ = &engine().createObject("GameFlowController").addComponent<FakeGameFlow>();
    }

    // Drives a participant from the start line to the finish of a 1-lap race.
    void driveToFinish(Race& race, RaceParticipant& p) {
        // The first 0 starts lap 1 and the last 0 completes it. Calling this again for a
        // participant that is already through must change nothing, which the tests use to check
        // for repeats.
        for (int32_t i : {0, 1, 2, 3, 4, 0}) race.RaceParticipantInCheckpoint(p, i);
    }

    FixedClock clock_;
    FakeGameFlow* gameFlow_ = nullptr;
};

TEST_F(RaceFinishTest, ThePlayerFinishesOnceWithItsTimeAndTheGameFlowHearsOnce) {
    FakeRaceController controller;
    auto race = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE), gameParticipant(1, Purpose::ENEMY_SINGLE_KI)},
                         1, &controller);
    race->SetupCheckpointSensors(fiveSensors());
    // With the clock at 100000 this start gives a race time of 100000 - 90000 = 10000.
    race->startTime = 90000;
    RaceParticipant& player = *race->GetParticipantForID(0);
    FakeVehicle car;
    player.vehicle = &car;

    driveToFinish(*race, player);
    EXPECT_EQ(player.raceTime, 10000);
    EXPECT_EQ(player.raceState, State::IN_FINISH);
    EXPECT_TRUE(race->isPlayerFinished);
    EXPECT_EQ(car.modes, std::vector<VehicleMode>{VehicleMode::SLOW_DOWN_AFTER_FINISHING});
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
    EXPECT_EQ(gameFlow_->lastController, &controller);

    // If a repeat overwrote the result, the time would now become 60000, so the unchanged 10000
    // below shows that the first finish stands.
    clock_.set(150000);
    driveToFinish(*race, player);
    // The sensors, this direct call and the direct call to the game flow are three separate ways
    // to a second finish, and each has to be stopped by itself.
    race->ParticipantInFinish(player);
    race->TellGameFlowControllerThatPlayerFinished();
    EXPECT_EQ(player.raceTime, 10000);
    EXPECT_EQ(car.modes.size(), 1u);
    EXPECT_EQ(gameFlow_->finishedCalls, 1);

    // An opponent's finish neither tells the game flow nor touches the player's flag.
    RaceParticipant& opponent = *race->GetParticipantForID(1);
    driveToFinish(*race, opponent);
    // The clock still reads 150000, so the opponent gets 150000 - 90000, independent of the
    // player's earlier time.
    EXPECT_EQ(opponent.raceTime, 60000);
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
}

TEST_F(RaceFinishTest, TheOtherPhonesPlayerKeepsItsStateAndTime) {
    auto race = raceWith({gameParticipant(0, Purpose::PLAYER_MULTI), gameParticipant(1, Purpose::ENEMY_MULTI_HUMAN)}, 1);
    race->SetupCheckpointSensors(fiveSensors());
    RaceParticipant& remote = *race->GetParticipantForID(1);
    FakeVehicle car;
    remote.vehicle = &car;
    driveToFinish(*race, remote);
    // Sensors count the remote car's laps here, but crossing the line for the last time sets
    // neither its state nor its time, and its vehicle gets no new mode.
    EXPECT_EQ(remote.raceState, State::NONE);
    EXPECT_EQ(remote.raceTime, 0);
    EXPECT_TRUE(car.modes.empty());
    EXPECT_EQ(remote.lap_official, 2);
    driveToFinish(*race, remote);
    // The count stops at 2 although the state is still NONE, so the stop cannot rest on the
    // IN_FINISH state alone.
    EXPECT_EQ(remote.lap_official, 2);
    EXPECT_FALSE(race->isPlayerFinished);
    EXPECT_EQ(gameFlow_->finishedCalls, 0);
}

TEST_F(RaceFinishTest, ABluetoothPlayerSubmitsItsTimeOnce) {
    FakeSubmitter link;
    auto race = raceWith({gameParticipant(1, Purpose::PLAYER_MULTI), gameParticipant(0, Purpose::ENEMY_MULTI_HUMAN)}, 1);
    race->SetupCheckpointSensors(fiveSensors());
    race->startTime = 40000;
    RaceParticipant& player = *race->GetParticipantForID(1);
    driveToFinish(*race, player);
    driveToFinish(*race, player);
    // Comparing the whole list checks the ID, the time 100000 - 40000 and that the second drive
    // sent nothing. The player has ID 1 here, so the ID is not just the position in the list.
    EXPECT_EQ(link.sent, (std::vector<std::pair<int32_t, int64_t>>{{1, 60000}}));
    EXPECT_EQ(gameFlow_->finishedCalls, 1);
}

TEST(RaceFinish, WithoutAGameFlowTheRaceStillFinishes) {
    engine::Engine engine;  // a scene with no "GameFlowController" object
    auto race = raceWith({gameParticipant(0, Purpose::PLAYER_SINGLE)}, 1);
    race->SetupCheckpointSensors(fiveSensors());
    for (int32_t i : {0, 1, 2, 3, 4, 0}) race->RaceParticipantInCheckpoint(*race->GetParticipantForID(0), i);
    // The player's flag must be set whether or not there is a game flow to tell.
    EXPECT_TRUE(race->isPlayerFinished);
}

TEST(RacePickUpRule, BoxesAndWhatTheyGive) {
    const struct {
        const char* name;
        Purpose purpose;
        ItemConsequence acting;
        ItemType held;
        ItemType box;
        // The two results are separate: pickedUp says that the box was taken, added that the
        // participant gained something from it. A rocket holder driving into a boost box gets true
        // and false.
        bool pickedUp, added;
        ItemType heldAfter;
        // A boost fills the state to 1, a rocket taken into an empty slot sets it to 0, and a box
        // that gives nothing leaves the starting 0.3.
        float fillAfter;
    } cases[] = {
        {"empty takes a boost", Purpose::PLAYER_SINGLE, ItemConsequence::NONE, ItemType::NONE, ItemType::BOOST_SPEED,
         true, true, ItemType::BOOST_SPEED, 1.0f},
        {"empty takes a rocket", Purpose::ENEMY_SINGLE_KI, ItemConsequence::NONE, ItemType::NONE,
         ItemType::SHOOT_FOLLOW_ROCKET, true, true, ItemType::SHOOT_FOLLOW_ROCKET, 0.0f},
        {"a rocket holder empties a boost box and keeps the rocket", Purpose::PLAYER_SINGLE, ItemConsequence::NONE,
         ItemType::SHOOT_FOLLOW_ROCKET, ItemType::BOOST_SPEED, true, false, ItemType::SHOOT_FOLLOW_ROCKET, 0.3f},
        {"a running boost is refilled, nothing stored", Purpose::PLAYER_SINGLE, ItemConsequence::BOOST_SPEED,
         ItemType::NONE, ItemType::BOOST_SPEED, true, true, ItemType::NONE, 1.0f},
        {"a running boost takes a rocket box for nothing", Purpose::PLAYER_SINGLE, ItemConsequence::BOOST_SPEED,
         ItemType::NONE, ItemType::SHOOT_FOLLOW_ROCKET, true, false, ItemType::NONE, 0.3f},
        {"the other phone's car takes nothing here", Purpose::ENEMY_MULTI_HUMAN, ItemConsequence::NONE, ItemType::NONE,
         ItemType::BOOST_SPEED, false, false, ItemType::NONE, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto race = raceWith({gameParticipant(0, c.purpose)}, 1);
        RaceParticipant& p = *race->GetParticipantForID(0);
        p.currentItemConsequenceOnMe = c.acting;
        p.currentItemReadyForUse = c.held;
        p.currentBoostFillState = 0.3f;
        // Both results start as the opposite of what is expected, so a call that leaves one of
        // them unwritten fails.
        bool pickedUp = !c.pickedUp, added = !c.added;
        race->RaceParticipantInBoostItem(&p, c.box, pickedUp, added);
        EXPECT_EQ(pickedUp, c.pickedUp);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(p.currentItemReadyForUse, c.heldAfter);
        EXPECT_FLOAT_EQ(p.currentBoostFillState, c.fillAfter);
    }
    auto race = raceWith({}, 1);
    // Starting from true shows that a null participant still gets both results written as false,
    // not merely skipped.
    bool pickedUp = true, added = true;
    race->RaceParticipantInBoostItem(nullptr, ItemType::BOOST_SPEED, pickedUp, added);
    EXPECT_FALSE(pickedUp);
    EXPECT_FALSE(added);
}

}  // namespace
