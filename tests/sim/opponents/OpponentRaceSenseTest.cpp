// What an opponent does about the cars around it, on a real opponent car in a race of stand-in cars:
// the supervisor's distance keeping (a cap just below a fast computer car close ahead, never behind
// the player, never above its own top speed) and the item controller's rocket and boost decisions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/ml/AgentRuntime.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KiController.h"
#include "opponents/KiItemController.h"
#include "support/AssemblyFixture.h"
#include "unit/core/RaceTestSupport.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using Purpose = RaceParticipant::Purpose;

class OpponentRaceSense : public testsupport::AssemblyFixture {
protected:
    static constexpr int32_t kOwnID = 2;

    OpponentRaceSense() { engine().addSystem(runtime_); }
    ~OpponentRaceSense() override {
        if (car_) car_->raceParticipant = nullptr;
        engine().removeSystem(runtime_);
    }

    // The opponent (ID 2) and the other participants (IDs 0, 1, 3, 4, 5) as stand-in cars; with
    // `gameFlow` the scene has a "GameFlowController" object, as a race run by the game flow does.
    void build(bool gameFlow = true) {
        if (gameFlow) engine().createObject("GameFlowController");
        ground(0.0f, {60.0f, 1.0f, 400.0f});
        std::vector<GameParticipant> participants;
        for (int32_t id = 0; id < 6; ++id)
            participants.push_back(race_test::gameParticipant(id, id == 0 ? Purpose::PLAYER_SINGLE : Purpose::ENEMY_SINGLE_KI, id));
        race_ = race_test::raceWith(participants, 3, &controller_);
        car_ = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            AvailableVehicles::SmallBus, {0, 1, 0}, glm::quat(1, 0, 0, 0), Purpose::ENEMY_SINGLE_KI,
            AvailabeMaterials::BLUE, false, AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED));
        ASSERT_NE(car_, nullptr);
        own_ = race_->GetParticipantForID(kOwnID);
        own_->vehicle = car_;
        car_->raceParticipant = own_;
        fakes_.resize(6);
        for (const auto& p : race_->Participants())
            if (p.get() != own_) p->vehicle = &fakes_[static_cast<size_t>(p->ID)];
        supervisor_ = car_->kiSystem->getComponent<KiController>();
        items_ = car_->kiSystem->getComponent<KiItemController>();
        ASSERT_NE(supervisor_, nullptr);
        ASSERT_NE(items_, nullptr);
        car_->mode = VehicleMode::STANDING;
        engine().runFrames(30);  // set-up of the car, the supervisor and the item controller
    }

    RaceParticipant& participant(int32_t id) { return *race_->GetParticipantForID(id); }
    // Puts participant `id` `metres` ahead of the opponent at `speed`.
    void place(int32_t id, float metres, float speed) {
        race_test::FakeVehicle& fake = fakes_[static_cast<size_t>(id)];
        fake.position = supervisor_->object().transform().position() + glm::vec3(0, 0, metres);
        fake.forwardSpeed = speed;
    }
    // Long enough for at least one distance-keeping interval (0.5-1.5 s) to end.
    void keepDistanceFor(int steps = 80) {
        for (int i = 0; i < steps; ++i) supervisor_->ThrottleIfToCloseToNextPlayer();
    }
    float topSpeed() const { return car_->specsOriginal.maxSpeedForward; }

    engine::AgentRuntime runtime_;
    race_test::FakeRaceController controller_;
    std::vector<race_test::FakeVehicle> fakes_;  // outlive the race, which tells its cars when it goes
    std::unique_ptr<SingleplayerRace> race_;
    EnemyControlKi* car_ = nullptr;
    RaceParticipant* own_ = nullptr;
    KiController* supervisor_ = nullptr;
    KiItemController* items_ = nullptr;
};

TEST_F(OpponentRaceSense, DistanceKeepingCapsOnlyBehindAFastComputerCarCloseAhead) {
    build();
    const float own = supervisor_->OriginalMaxSpeedForward();
    ASSERT_GT(own, 30.0f * 0.9f);
    ASSERT_LT(own, 40.0f * 0.9f);
    struct Case {
        const char* what;
        int32_t ownRank;
        int32_t aheadID;  // holds rank ownRank - 1; -1: nobody does
        float metres;
        float speed;
        float expected;  // the top speed after the next interval
    };
    const float capped = 0.9f * 30.5f;
    const Case cases[] = {
        {"computer car 25 m ahead at 30.5 m/s", 3, 3, 25.0f, 30.5f, capped},
        {"it drops to 29 m/s", 3, 3, 25.0f, 29.0f, own},
        {"it is 31 m ahead", 3, 3, 31.0f, 30.5f, own},
        {"capped again", 3, 3, 25.0f, 30.5f, capped},
        {"the player close ahead", 3, 0, 25.0f, 30.5f, own},
        {"leading", 1, -1, 25.0f, 30.5f, own},
        {"nobody holds the rank ahead", 3, -1, 25.0f, 30.5f, own},
        {"a car ahead faster than own / 0.9", 3, 3, 25.0f, 40.0f, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& p : race_->Participants()) p->currentRank = 6;
        own_->currentRank = c.ownRank;
        if (c.aheadID >= 0) {
            participant(c.aheadID).currentRank = c.ownRank - 1;
            place(c.aheadID, c.metres, c.speed);
        }
        keepDistanceFor();
        EXPECT_FLOAT_EQ(topSpeed(), c.expected);
    }
}

TEST_F(OpponentRaceSense, ACapInForceAtTheFinishStays) {
    build();
    own_->currentRank = 3;
    participant(3).currentRank = 2;
    place(3, 25.0f, 30.5f);
    keepDistanceFor();
    ASSERT_FLOAT_EQ(topSpeed(), 0.9f * 30.5f);
    car_->mode = VehicleMode::SLOW_DOWN_AFTER_FINISHING;
    place(3, 25.0f, 10.0f);  // would restore it while racing
    engine().runFrames(150);
    EXPECT_FLOAT_EQ(topSpeed(), 0.9f * 30.5f);
}

TEST_F(OpponentRaceSense, ItemsAreOffWithoutAGameFlow) {
    build(false);
    EXPECT_FALSE(items_->enabled());
    own_->currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    car_->mode = VehicleMode::RACING;
    engine().runFrames(50 * 20);
    EXPECT_TRUE(controller_.activated.empty());
}

TEST_F(OpponentRaceSense, ARocketGoesAtABetterPlacedCarWithinReachElseTwoInTen) {
    build();
    ASSERT_TRUE(items_->enabled());
    ASSERT_EQ(items_->RaceParticipants().size(), 5u);
    own_->currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
    own_->currentRank = 3;
    participant(1).currentRank = 1;
    participant(3).currentRank = 2;
    participant(4).currentRank = 4;
    participant(5).currentRank = 5;
    participant(0).currentRank = 6;
    for (int32_t id : {0, 4, 5}) place(id, 500.0f, 0.0f);
    const auto firedPerCheck = [&](int checks) {
        controller_.activated.clear();
        for (int i = 0; i < checks; ++i) items_->CheckRocket();
        return static_cast<double>(controller_.activated.size()) / checks;
    };
    place(1, 60.0f, 0.0f);  // the leader within reach, the second beyond
    place(3, 80.0f, 0.0f);
    EXPECT_EQ(firedPerCheck(50), 1.0);
    place(1, 76.0f, 0.0f);  // both beyond: now and then at random
    EXPECT_NEAR(firedPerCheck(2000), 0.2, 0.03);
    place(4, 10.0f, 0.0f);  // a car behind, close: no reason to fire
    EXPECT_NEAR(firedPerCheck(2000), 0.2, 0.03);
    for (RaceParticipant* target : controller_.activated) EXPECT_EQ(target, own_);
    own_->currentItemReadyForUse = ItemType::BOOST_SPEED;  // a rocket check leaves a boost alone
    EXPECT_EQ(firedPerCheck(100), 0.0);
}

TEST_F(OpponentRaceSense, ABoostIsUsedWithinTenSecondsAndALateJoinerIsNotWatched) {
    build();
    ASSERT_TRUE(race_->AddParticipant(RaceParticipant::GenerateNew(race_.get(), Purpose::ENEMY_SINGLE_KI, 9,
                                                                    AvailableVehicles::CompactRallyCar,
                                                                    AvailabeMaterials::RED, 9)));
    for (const RaceParticipant* p : items_->RaceParticipants()) EXPECT_NE(p->ID, 9);
    EXPECT_EQ(items_->RaceParticipants().size(), 5u);
    own_->currentItemReadyForUse = ItemType::BOOST_SPEED;
    int steps = 0;
    while (controller_.activated.empty() && steps < 50 * 11) {
        engine().runFrame();
        ++steps;
    }
    ASSERT_EQ(controller_.activated.size(), 1u);
    EXPECT_LE(steps, 50 * 10 + 1);
}

}  // namespace
