// The rule-based test driver's route rules and timelines on small fixtures: which checkpoint it
// aims at and measures from, when one counts, where options are drawn, the stuck phase, a route
// of one checkpoint, and the braking-point rule.
#include <gtest/gtest.h>

#include <cmath>

#include "core/LocalTestKIRace.h"
#include "core/MapController.h"
#include "engine/core/Log.h"
#include "core/RaceParticipant.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/KI_Checkpoint.h"
#include "prototypes/Test_KI.h"
#include "support/PhysicsFixture.h"

namespace {

class RuleBasedDriverTest : public testsupport::PhysicsFixture {
protected:
    // The participant keeps a plain pointer to the race, so the race is made first; as the earlier
    // member it is also destroyed last.
    RuleBasedDriverTest() : race_(LocalTestKIRace::GenerateNew(1, 0)) {
        participant_ = RaceParticipant::GenerateNew(RaceParticipant::Purpose::PLAYER_ENEMY_TEST, 0);
        participant_->currentRace = race_.get();
        auto& body = box("Body", {0, 0, 0});
        // Kinematic, so gravity cannot move it: the car stays at the origin and the distances
        // follow from the checkpoint positions alone.
        body.setKinematic(true);
        // Never started: the rules are driven by hand, without the car's set-up.
        auto& holder = engine().createObject("Car");
        // Must come before addComponent, so that the component is added to an object that is
        // already inactive and does not start.
        holder.setActive(false);
        car_ = &holder.addComponent<Test_KI>();
        car_->rigidbody = &body;
        car_->raceParticipant = participant_.get();
    }
    // The car belongs to the engine, which outlives this fixture's members, so it must not keep a
    // pointer to the participant destroyed here.
    ~RuleBasedDriverTest() override { car_->raceParticipant = nullptr; }

    // Creates a checkpoint with its own target and enters it in the race's table by index and
    // option. The table is filled by hand, so a test can lay out exactly the options it needs, in
    // any order.
    KI_Checkpoint& checkpoint(int index, int option, glm::vec3 aim, bool allowed = true) {
        auto& o = engine().createObject("KI_Checkpoint_" + std::to_string(index) + "_" + std::to_string(option));
        auto& target = engine().createObject("Target", &o);
        target.transform().setPosition(aim);
        auto& c = o.addComponent<KI_Checkpoint>();
        c.index = index;
        c.option = option;
        c.changeOptionAllowedHere = allowed;
        c.SetTarget(&target);
        auto& list = race_->checkpointKISensors[index];
        // Growing the list leaves empty references in the options not yet added: entering option 1
        // first gives two slots with slot 0 empty.
        if (list.size() <= static_cast<size_t>(option)) list.resize(static_cast<size_t>(option) + 1);
        list[static_cast<size_t>(option)] = engine::ComponentRef<KI_Checkpoint>(&c);
        return c;
    }

    std::unique_ptr<LocalTestKIRace> race_;
    std::unique_ptr<RaceParticipant> participant_;
    Test_KI* car_ = nullptr;
};

TEST_F(RuleBasedDriverTest, CheckpointRules) {
    // A route of three indices in which only index 1 has a choice, between x = 0 and x = 5.
    KI_Checkpoint& c0 = checkpoint(0, 0, {0, 0, 10});
    KI_Checkpoint& c10 = checkpoint(1, 0, {0, 0, 20});
    KI_Checkpoint& c11 = checkpoint(1, 1, {5, 0, 20});
    KI_Checkpoint& c2 = checkpoint(2, 0, {0, 0, 30});
    engine().runFrame();

    // Before the first counted checkpoint: aim at 0, measure from the last.
    EXPECT_EQ(race_->GetNextCheckpoint(-1, 0), &c0);
    EXPECT_EQ(race_->GetPrevCheckpoint(-1, 0), &c2);
    EXPECT_FALSE(race_->DoIHaveKICheckpointOptionCurrrently(-1));
    // The argument is the index to look up, not the progress: index 1 has two options, whereas a
    // progress of 1 would lead to index 2, which has one.
    EXPECT_TRUE(race_->DoIHaveKICheckpointOptionCurrrently(1));
    EXPECT_EQ(race_->GetNextCheckpoint(0, 1), &c11);
    EXPECT_EQ(race_->GetNextCheckpoint(1, 1), nullptr) << "index 2 has no option 1";
    EXPECT_EQ(race_->GetNextCheckpoint(2, 0), &c0) << "after the last comes 0";

    // The start: 0 counts and the options of key 1 are drawn.
    race_->KIVehicleInKICheckpoint(*car_, 0);
    EXPECT_EQ(car_->checkpointProgess, 0);
    EXPECT_TRUE(car_->hasCheckpointOptions);
    // The draw is random, so either option is right; what must hold is that the participant's
    // curve option follows it.
    EXPECT_TRUE(car_->nextCheckpointOption == 0 || car_->nextCheckpointOption == 1);
    EXPECT_EQ(participant_->currentBezierCurveOption, car_->nextCheckpointOption);
    // Remembered as a witness: a repeated checkpoint that counted again would draw a new bias.
    const float rot = car_->bias_checkpointRot;
    EXPECT_GE(rot, -1.0f);
    EXPECT_LE(rot, 1.0f);

    // A repeat is ignored; so is a checkpoint behind.
    race_->KIVehicleInKICheckpoint(*car_, 0);
    EXPECT_EQ(car_->bias_checkpointRot, rot);
    // Set by hand so that the rest does not depend on what was drawn.
    car_->nextCheckpointOption = 0;
    race_->KIVehicleInKICheckpoint(*car_, 1);
    EXPECT_EQ(car_->checkpointProgess, 1);
    EXPECT_FALSE(car_->hasCheckpointOptions) << "index 2 has one option";
    EXPECT_EQ(car_->nextCheckpointOption, 0);
    // Both calls come at progress 1: the first repeats it and the second goes back to 0 without
    // having passed index 2.
    race_->KIVehicleInKICheckpoint(*car_, 1);
    race_->KIVehicleInKICheckpoint(*car_, 0);
    EXPECT_EQ(car_->checkpointProgess, 1) << "0 counts only after the last index";
    race_->KIVehicleInKICheckpoint(*car_, 2);
    race_->KIVehicleInKICheckpoint(*car_, 0);
    EXPECT_EQ(car_->checkpointProgess, 0) << "a new lap";

    // Where the checkpoint forbids it, no option is drawn.
    c0.changeOptionAllowedHere = false;
    car_->checkpointProgess = 2;
    car_->nextCheckpointOption = 0;
    // One 0 could be luck if an option were drawn after all; ten in a row hardly can.
    for (int i = 0; i < 10; ++i) {
        // Set back in each round, because the call below moves the progress to 0 and the next one
        // would then be ignored as a repeat.
        car_->checkpointProgess = 2;
        race_->KIVehicleInKICheckpoint(*car_, 0);
        EXPECT_EQ(car_->nextCheckpointOption, 0);
        EXPECT_FALSE(car_->hasCheckpointOptions);
    }
    (void)c10;
}

TEST_F(RuleBasedDriverTest, AOneCheckpointRouteStaysFinite) {
    KI_Checkpoint& only = checkpoint(0, 0, {0, 0, 0});  // the car stands on its target
    engine().runFrame();
    ASSERT_EQ(race_->GetNextCheckpoint(-1, 0), race_->GetPrevCheckpoint(-1, 0));
    // Next and previous are one checkpoint, so the line between them has no length, and the car is
    // at no distance from its target. Normalising either vector unguarded would give NaN, which
    // would then reach the steering.
    car_->Drive(only, only, {}, {}, 100000);
    EXPECT_TRUE(std::isfinite(car_->input.turn));
    EXPECT_EQ(car_->input.acceleration_Raw, 1.0f) << "the input was written";
}

TEST_F(RuleBasedDriverTest, StuckTimeline) {
    KI_Checkpoint& next = checkpoint(0, 0, {0, 0, 20});
    engine().runFrame();
    // The same wall reading goes into each call of the first timeline, so the changes come from
    // the time argument alone, in milliseconds from t0.
    SensorAnalyser::Desires wall;
    wall.desire_Stuck_Wall = 0.1f;
    const int64_t t0 = 100000;
    car_->Drive(next, next, {}, wall, t0);
    EXPECT_TRUE(car_->stuck);
    EXPECT_EQ(car_->input.acceleration_Raw, -1.0f);
    car_->Drive(next, next, {}, wall, t0 + 1099);
    EXPECT_EQ(car_->input.acceleration_Raw, -1.0f) << "reversing for 1.1 s";
    // The phase has two parts: reversing up to 1.1 s, then driving forward while still marked as
    // stuck until 1.4 s.
    car_->Drive(next, next, {}, wall, t0 + 1101);
    EXPECT_EQ(car_->input.acceleration_Raw, 1.0f);
    EXPECT_TRUE(car_->stuck);
    car_->Drive(next, next, {}, wall, t0 + 1401);
    EXPECT_FALSE(car_->stuck) << "over at 1.4 s";
    car_->Drive(next, next, {}, wall, t0 + 2999);
    EXPECT_FALSE(car_->stuck) << "no new phase within 3 s of the last start";
    car_->Drive(next, next, {}, wall, t0 + 3001);
    EXPECT_TRUE(car_->stuck);
    // The starts at t0 and t0 + 3001 count; the calls in between belonged to the first phase or
    // came too early for another.
    EXPECT_EQ(car_->stuckPhases, 2);

    // A wall behind cancels the entry in the same frame.
    car_->stuck = false;
    SensorAnalyser::Desires boxed = wall;
    boxed.desire_MyBackToWall = 0.2f;
    car_->Drive(next, next, {}, boxed, t0 + 7000);
    EXPECT_FALSE(car_->stuck);
    EXPECT_EQ(car_->input.acceleration_Raw, 1.0f);
}

TEST_F(RuleBasedDriverTest, BrakingPointWarnsOnlyWhenTooFast) {
    KI_Checkpoint& c = checkpoint(0, 0, {0, 0, 21.5f});  // 20 m of room x 0.8 = 16 m
    engine().runFrame();
    car_->specsModified.mass = 1000.0f;
    // Force over mass gives the deceleration: 8000 / 1000 = 8 m/s^2.
    car_->specsModified.maxBrakingForce = 8000.0f;  // 8 m/s^2
    c.maxSpeed = 10.0f;
    const struct {
        float v;
        float expected;
    } cases[] = {{5.0f, 0.0f}, {10.0f, 0.0f}, {18.0f, 0.0f}, {19.0f, -1.0f}, {30.0f, -1.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.v);
        // Only the measured forward speed is set; the body stays put, so the room to the
        // checkpoint is the same in each case.
        car_->physicsState.velocity_local.z = k.v;
        EXPECT_EQ(car_->Desire_Breakpoint(c), k.expected);
    }
    // The speed is still 30 m/s from the last case, which would call for braking, so the 0 comes
    // from the checkpoint's low limit.
    c.maxSpeed = 1.0f;
    EXPECT_EQ(car_->Desire_Breakpoint(c), 0.0f) << "no hint below 2 m/s";
    c.maxSpeed = 10.0f;
    // With no force the deceleration is 0, and a braking distance would divide by it.
    car_->specsModified.maxBrakingForce = 0.0f;
    EXPECT_EQ(car_->Desire_Breakpoint(c), 0.0f) << "no deceleration: no answer";
}

}  // namespace

namespace {

class RouteCheckpointCollection : public testsupport::PhysicsFixture {
protected:
    // Builds an object as a track would hold it, without setting index or option on the component.
    // Target is created after Marker because the last child is taken as the target.
    engine::SceneObject& tagged(const std::string& name, bool withChild = true) {
        auto& o = engine().createObject(name);
        o.setTag(KI_Checkpoint::kTag);
        o.addComponent<KI_Checkpoint>();
        if (withChild) {
            engine().createObject("Marker", &o);
            engine().createObject("Target", &o);
        }
        return o;
    }
};

TEST_F(RouteCheckpointCollection, BadTrackDataIsSkippedAndTheFirstWins) {
    auto& first = tagged("KI_Checkpoint_0_0");
    tagged("KI_Checkpoint_0_0");                 // repeated index and option
    // Not an error: the list gets an empty slot for option 0 and the detour stays at its own
    // position.
    auto& detour = tagged("KI_Checkpoint_1_1");  // option 1 without option 0
    tagged("KI_Checkpoint_2");                   // three parts
    tagged("KI_Checkpoint_x_0");
    tagged("KI_Checkpoint_3_0_extra");
    tagged("KI_Checkpoint_4_0", false);  // no target
    std::vector<std::string> warnings;
    // The capture writes to a local list, so it is removed right after the collection, before the
    // list can go out of scope.
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    const Race::KICheckpointTable table = MapController::CollectKICheckpoints();
    engine::Log::setCapture({});
    // Only indices 0 and 1 have a valid entry; the rejected names do not leave empty lists behind
    // under 2, 3 or 4.
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(0).size(), 1u);
    EXPECT_EQ(table.at(0)[0].get(), first.getComponent<KI_Checkpoint>());
    EXPECT_EQ(first.getComponent<KI_Checkpoint>()->GetTarget(), first.findChild("Target")) << "the last child";
    ASSERT_EQ(table.at(1).size(), 2u);
    EXPECT_EQ(table.at(1)[0].get(), nullptr);
    EXPECT_EQ(table.at(1)[1].get(), detour.getComponent<KI_Checkpoint>());
    // Nothing in the test sets these two numbers, so they can only have come from the object's
    // name.
    EXPECT_EQ(detour.getComponent<KI_Checkpoint>()->GetIndex(), 1);
    EXPECT_EQ(detour.getComponent<KI_Checkpoint>()->GetOption(), 1);
    // One for each entry left out: the repeat, the name with three parts, the one with a letter as
    // index, the one with an extra part and the one without a target.
    EXPECT_EQ(warnings.size(), 5u);
}

TEST_F(RuleBasedDriverTest, TheRouteSwitchNeverPicksAMissingOption) {
    checkpoint(0, 0, {0, 0, 0});
    checkpoint(0, 1, {4, 0, 0});
    checkpoint(1, 0, {0, 0, 50});
    checkpoint(1, 1, {4, 0, 50});
    // Index 2 has option 0 only, so a car on option 1 can still change over on the way there, but
    // a car on option 0 has nowhere to go.
    checkpoint(2, 0, {0, 0, 90});  // the lines have joined
    engine().runFrame();
    // The numbers are the index behind, the index ahead and the option driven now. The result is
    // the option to change to, or nothing when the other line is missing.
    EXPECT_EQ(Test_KI::RouteSwitchOption(*race_, 0, 1, 0), std::optional<int32_t>(1));
    EXPECT_EQ(Test_KI::RouteSwitchOption(*race_, 0, 1, 1), std::optional<int32_t>(0));
    EXPECT_EQ(Test_KI::RouteSwitchOption(*race_, 1, 2, 0), std::nullopt) << "index 2 has no option 1";
    EXPECT_EQ(Test_KI::RouteSwitchOption(*race_, 1, 2, 1), std::optional<int32_t>(0));
    EXPECT_EQ(Test_KI::RouteSwitchOption(*race_, -1, 0, 0), std::nullopt) << "never before the first checkpoint";
}

}  // namespace
