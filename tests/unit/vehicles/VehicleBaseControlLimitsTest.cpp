// What a car's limits refresh reads from its participant and race, and the boost upkeep that ends a boost.
#include <gtest/gtest.h>

#include <memory>

#include "core/LocalTestMultiplayerRace.h"
#include "core/MultiplayerRace.h"
#include "engine/core/SceneObject.h"
#include "support/EngineFixture.h"
#include "unit/core/RaceTestSupport.h"
#include "vehicles/PlayerControlSingle.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;
using Purpose = RaceParticipantPurpose;

// Checks how a car's speed, thrust and braking limits are rebuilt from its loaded values, the
// surface, a running boost and the race's catch-up, and how a boost drains and ends. The limit
// tests call the refresh directly on a bare car and compare the rewritten record with the loaded
// one as a ratio. The upkeep tests let the engine's fixed steps drain the fill while a fake
// controller records the screen effect going on and off. Both halves meet in the participant's
// item consequence, which the upkeep clears and the refresh reads.
Specification loaded() {
    Specification s;
    s.maxSpeedForward = 40.0f;                 // m/s
    s.maxAccelerationForceForward = 12000.0f;  // N
    s.maxBrakingForce = 9000.0f;               // N
    s.steeringStrengthGeneral = 1.7f;
    return s;
}

// The car is never set up: the refresh and the upkeep read only its records.
class CarLimitsTest : public ::testing::Test {
protected:
    // Both records start equal, so the factors begin at 1 and any other ratio comes from the
    // refresh.
    CarLimitsTest() {
        car.specsOriginal = loaded();
        car.specsModified = loaded();
    }
    float speedFactor() const { return car.specsModified.maxSpeedForward / car.specsOriginal.maxSpeedForward; }
    float thrustFactor() const {
        return car.specsModified.maxAccelerationForceForward / car.specsOriginal.maxAccelerationForceForward;
    }
    float brakingFactor() const { return car.specsModified.maxBrakingForce / car.specsOriginal.maxBrakingForce; }

    // A participant of the given purpose in race, linked to the car.
    RaceParticipant& join(Race& race, Purpose purpose, int32_t id = 0) {
        // The race takes over the new participant, so the car's pointer is fetched back by id. The
        // race must therefore outlive each refresh that follows.
        race.AddParticipant(RaceParticipant::GenerateNew(&race, purpose, id, AvailableVehicles::CompactRallyCar,
                                                         AvailabeMaterials::RED, 0));
        RaceParticipant* p = race.GetParticipantForID(id);
        car.raceParticipant = p;
        return *p;
    }

    PlayerControlSingle car;
};

TEST_F(CarLimitsTest, WithoutParticipantTheSurfaceAloneCounts) {
    car.physicsState.currentDrivingSurface = Surface::Grass;
    car.UpdateCurrentlyUsedSpecifications();
    EXPECT_FLOAT_EQ(speedFactor(), 0.5f);
    EXPECT_FLOAT_EQ(thrustFactor(), 0.5f);
    EXPECT_FLOAT_EQ(brakingFactor(), 0.7f);
    // Only the three limits are rewritten.
    EXPECT_FLOAT_EQ(car.specsModified.steeringStrengthGeneral, 1.7f);
}

TEST_F(CarLimitsTest, RefreshStartsFromTheLoadedTuningEveryTime) {
    auto race = race_test::raceWith({}, 1);
    race->catchingUpEnabled = true;
    RaceParticipant& p = join(*race, Purpose::ENEMY_SINGLE_KI);
    p.currentRelativeRank = 1.0f;
    p.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    // Three refreshes in a row show that the factors don't pile up: scaling the previous result
    // would give 1.32 cubed, about 2.3, instead of 1.5 * 0.88 = 1.32.
    for (int i = 0; i < 3; ++i) car.UpdateCurrentlyUsedSpecifications();
    EXPECT_FLOAT_EQ(speedFactor(), 1.5f * 0.88f);
    EXPECT_FLOAT_EQ(thrustFactor(), 2.5f * 0.88f);

    // The boost ends: the next refresh is back to the leader's plain limits.
    p.currentItemConsequenceOnMe = ItemConsequence::NONE;
    car.UpdateCurrentlyUsedSpecifications();
    EXPECT_FLOAT_EQ(speedFactor(), 0.88f);
    EXPECT_FLOAT_EQ(brakingFactor(), 0.88f);
}

TEST_F(CarLimitsTest, ReadsRankPurposeAndTheRaceKind) {
    // A relativeRank of 1 is the leader and -1 the last car. One expected factor serves all three
    // limits, because catch-up scales them alike.
    struct Case {
        const char* name;
        std::unique_ptr<Race> race;
        bool catchingUp;
        Purpose purpose;
        float relativeRank;
        float expected;
    };
    Case cases[] = {
        {"single race, opponent last", race_test::raceWith({}, 1), true, Purpose::ENEMY_SINGLE_KI, -1.0f, 1.216f},
        {"single race, player last", race_test::raceWith({}, 1), true, Purpose::PLAYER_SINGLE, -1.0f,
         1.0f + 1.8f * 0.156f},
        {"catch-up off", race_test::raceWith({}, 1), false, Purpose::PLAYER_SINGLE, -1.0f, 1.0f},
        {"two-phone race halves it", MultiplayerRace::GenerateNew(1, 2), true, Purpose::PLAYER_MULTI, 1.0f, 0.94f},
        // Only the exact two-phone race counts as multiplayer.
        {"same-phone test race", LocalTestMultiplayerRace::GenerateNew(1, 2), true, Purpose::ENEMY_SINGLE_KI, 1.0f,
         0.88f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.race->catchingUpEnabled = c.catchingUp;
        join(*c.race, c.purpose).currentRelativeRank = c.relativeRank;
        car.UpdateCurrentlyUsedSpecifications();
        EXPECT_NEAR(speedFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(thrustFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(brakingFactor(), c.expected, 1e-5f);
        // The participant dies with the cases array when the test returns, while the car belongs
        // to the fixture and lives longer, so the link is cut here.
        car.raceParticipant = nullptr;
    }
}

TEST_F(CarLimitsTest, ParticipantWithoutRaceKeepsCatchUpOn) {
    auto p = RaceParticipant::GenerateNew(Purpose::ENEMY_SINGLE_KI, 4);
    p->currentRelativeRank = 1.0f;
    car.raceParticipant = p.get();
    car.UpdateCurrentlyUsedSpecifications();
    // 0.88 is the full handicap of a leading opponent in a single race: with no race to ask, the
    // two-phone halving to 0.94 doesn't apply either.
    EXPECT_FLOAT_EQ(speedFactor(), 0.88f);
}

// The upkeep is the driving model's own step; the test runs it alone.
class BoostedCar : public PlayerControlSingle {
public:
    using VehicleBaseControl::CheckIfBoostActive;
};

// Runs the boost upkeep once per physics step, as the driving model does.
class BoostUpkeep : public engine::Component {
public:
    void onFixedStep() override {
        car->CheckIfBoostActive();
        // Counted after the upkeep, so the step that ends the boost is left out and activeSteps *
        // 0.02 is the boost's length in seconds.
        if (car->physicsState.hasBoostActive) ++activeSteps;
    }
    BoostedCar* car = nullptr;
    int activeSteps = 0;
};

class BoostUpkeepTest : public testsupport::EngineFixture {
protected:
    BoostUpkeepTest() {
        race = race_test::raceWith({}, 1, &controller);
        upkeep = &engine().createObject("Upkeep").addComponent<BoostUpkeep>();
        // Has to be set before the first frame runs, since the step uses the pointer without a
        // null check.
        upkeep->car = &car;
    }
    RaceParticipant& join(Purpose purpose) {
        race->AddParticipant(RaceParticipant::GenerateNew(race.get(), purpose, 0, AvailableVehicles::CompactRallyCar,
                                                          AvailabeMaterials::RED, 0));
        car.raceParticipant = race->GetParticipantForID(0);
        return *car.raceParticipant;
    }

    // Declared before the race so that it is destroyed after it; the race is given this object's
    // address.
    race_test::FakeRaceController controller;
    std::unique_ptr<Race> race;
    BoostedCar car;
    BoostUpkeep* upkeep = nullptr;
};

TEST_F(BoostUpkeepTest, FullFillLastsTwoSecondsThenTheEffectClears) {
    RaceParticipant& p = join(Purpose::PLAYER_SINGLE);
    p.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    p.currentBoostFillState = 1.0f;

    engine().runFrames(90);  // 1.8 s at one 0.02 s step per frame
    EXPECT_TRUE(car.physicsState.hasBoostActive);
    EXPECT_EQ(p.currentItemConsequenceOnMe, ItemConsequence::BOOST_SPEED);
    // The fill drains by 0.5 per second, or 0.01 per step, so 90 steps leave 1 - 0.9 = 0.1.
    EXPECT_NEAR(p.currentBoostFillState, 0.1f, 1e-4f);
    // A single entry after 90 steps: the controller is told when the boost starts, not again in
    // each step.
    EXPECT_EQ(controller.effects, std::vector<bool>{true});

    engine().runFrames(20);  // to 2.2 s
    EXPECT_FALSE(car.physicsState.hasBoostActive);
    EXPECT_EQ(p.currentItemConsequenceOnMe, ItemConsequence::NONE);
    // Compared exactly: 110 steps of 0.01 would overshoot the fill, yet it must stop at zero and
    // not go negative.
    EXPECT_EQ(p.currentBoostFillState, 0.0f);
    // The tolerance lets the count be one step off, 99 to 101 steps, because repeated float
    // subtraction may reach zero a step early or late.
    EXPECT_NEAR(upkeep->activeSteps * 0.02, 2.0, 0.021);
    EXPECT_EQ(controller.effects, (std::vector<bool>{true, false}));

    // Cleared for good: the limits are back to the loaded values.
    car.specsOriginal.maxSpeedForward = 40.0f;
    // A boost still in force would give 1.5 * 40 = 60 here.
    car.UpdateCurrentlyUsedSpecifications();
    EXPECT_FLOAT_EQ(car.specsModified.maxSpeedForward, 40.0f);
}

TEST_F(BoostUpkeepTest, ComputerCarsBoostWithoutTheScreenEffect) {
    RaceParticipant& p = join(Purpose::ENEMY_SINGLE_KI);
    p.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    p.currentBoostFillState = 0.5f;  // half a fill: one second
    // 60 steps are 1.2 s, enough to pass the expected end after about 50.
    engine().runFrames(60);
    EXPECT_EQ(p.currentItemConsequenceOnMe, ItemConsequence::NONE);
    EXPECT_NEAR(upkeep->activeSteps * 0.02, 1.0, 0.021);
    EXPECT_TRUE(controller.effects.empty());
}

TEST_F(BoostUpkeepTest, EffectTakenAwayElsewhereSwitchesTheScreenEffectOff) {
    RaceParticipant& p = join(Purpose::PLAYER_SINGLE);
    p.currentItemConsequenceOnMe = ItemConsequence::BOOST_SPEED;
    p.currentBoostFillState = 1.0f;
    engine().runFrames(10);
    p.currentItemConsequenceOnMe = ItemConsequence::NONE;  // e.g. the race restarted
    // One step is enough to notice the missing consequence, and that step must not drain: 0.9 is
    // what the first ten steps left, while an eleventh drain would give 0.89.
    engine().runFrames(1);
    EXPECT_FALSE(car.physicsState.hasBoostActive);
    EXPECT_NEAR(p.currentBoostFillState, 0.9f, 1e-4f);  // the rest of the fill is kept
    EXPECT_EQ(controller.effects, (std::vector<bool>{true, false}));
}

}  // namespace
