// The training agent on a real training car: what a crossing pays, when an episode ends and what
// it records, and where an episode may start.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/StatsRecorder.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/MainKiTraining.h"
#include "support/AssemblyFixture.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// A straight route along +z at road height: `count` checkpoints 14 m apart, facing +z.
RouteOption straight(int count, bool recoverable = true, float x = 0.0f) {
    // With the default flag each checkpoint can serve as an episode's start; passing false lets a
    // test mark a single one afterwards. Checkpoint i lies at z = 14 * i, so the tests cross it
    // with a point at 14 * i + 0.1, just beyond its plane.
    RouteOption route;
    for (int i = 0; i < count; ++i)
        route.emplace_back(glm::vec3(x, 0.3f, 14.0f * static_cast<float>(i)), glm::vec3(0, 0, 1), false, recoverable,
                           false, i == 0, i);
    return route;
}

// Most tests feed made-up points straight to the agent between frames, so the car itself need not
// drive. No physics step runs within such a sequence, which is why a speed set once holds for
// every decision until it is set again.
class MainKiTrainingTest : public testsupport::AssemblyFixture {
protected:
    MainKiTrainingTest() { engine().addSystem(runtime_); }
    // runtime_ is a member of this class and is destroyed before the base fixture, so it has to
    // leave the engine here, while it still exists.
    ~MainKiTrainingTest() override { engine().removeSystem(runtime_); }

    // A training car standing at the origin; its agent's episode has not begun (no routes yet).
    void build() {
        // The ground must be long along z: the longest route here, 40 checkpoints, ends at z = 39
        // * 14 = 546.
        ground(0.0f, {60.0f, 1.0f, 1400.0f});
        // The cast gives null if the spawner returns any other kind of vehicle. The results are
        // handed on through fields because the ASSERT macros need a function that returns void.
        car_ = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            AvailableVehicles::SmallBus, {0, 1, 0}, glm::quat(1, 0, 0, 0),
            RaceParticipant::Purpose::ENEMY_SINGLE_KI_TRAINING_V8, AvailabeMaterials::BLUE, false, AvailableKis::NOT_SELECTED,
            AvailableMaps::NOT_SELECTED));
        ASSERT_NE(car_, nullptr);
        agent_ = car_->mlWrapper->getComponent<MainKiTraining>();
        ASSERT_NE(agent_, nullptr);
        engine().runFrames(3);  // the car's set-up
        ASSERT_TRUE(car_->IsSetUp());
    }
    // Puts the agent (not the car) at a point, as the car control would.
    void agentAt(const glm::vec3& p) { agent_->object().transform().setPosition(p); }
    // Resetting the rotation makes the car face +z, so the z velocity is its forward speed and a
    // negative value means reversing. The top speed is set along with it because the speed reward
    // is measured against it.
    void carSpeed(float forward, float top) {
        car_->specsOriginal.maxSpeedForward = top;
        car_->rigidbody->setRotation(glm::quat(1, 0, 0, 0));
        car_->rigidbody->setVelocity({0, 0, forward});
    }
    // The agent shares the options as const, so a test has to finish its changes to a route, such
    // as the recoverable flags, before passing it in.
    void routes(RouteOptions options) {
        agent_->Init(std::make_shared<const RouteOptions>(std::move(options)));
    }

    engine::AgentRuntime runtime_;
    EnemyControlKi* car_ = nullptr;
    MainKiTraining* agent_ = nullptr;
};

TEST_F(MainKiTrainingTest, ACrossingPaysForClosenessAndForSpeedBeyondFiveMetres) {
    build();
    routes({straight(40)});
    const float top = 43.0f;
    // The speed part is (speed / (top - 15))^2, with the divisor held at 1 or more. At top speed
    // 43 that is (43 / 28)^2, about 2.36; at top speeds 15 and 10 a car at 0.5 m/s gets 0.5^2 =
    // 0.25 either way.
    const float full = std::pow(top / (top - 15.0f), 2.0f);  // the speed reward at top speed
    // The distance part is 1 - 0.15 per metre, not below -1: 2 m gives 0.7, 10 m gives -0.5, and
    // 20 m would give -2 but stops at -1. It weighs 0.4 against 0.6 for speed; the sum is doubled
    // and shared over the route's 40 - 1 = 39 crossings.
    const struct {
        const char* what;
        float offset_m;  // sideways from the checkpoint's point
        float speed;
        float topSpeed;
        float expected;  // the reward of the crossing
    } cases[] = {
        {"2 m off: no speed part", 2.0f, top, top, 2.0f * (0.4f * 0.7f) / 39.0f},
        {"10 m off at full speed", 10.0f, top, top, 2.0f * (0.4f * -0.5f + 0.6f * full) / 39.0f},
        {"20 m off: the distance part's floor", 20.0f, 0.0f, top, 2.0f * (0.4f * -1.0f) / 39.0f},
        {"reversing pays no speed", 10.0f, -20.0f, top, 2.0f * (0.4f * -0.5f) / 39.0f},
        {"top speed 15: divided by 1 m/s", 10.0f, 0.5f, 15.0f, 2.0f * (0.4f * -0.5f + 0.6f * 0.25f) / 39.0f},
        {"top speed 10: no growth for slower cars", 10.0f, 0.5f, 10.0f, 2.0f * (0.4f * -0.5f + 0.6f * 0.25f) / 39.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        carSpeed(c.speed, c.topSpeed);
        agent_->CurrentTargetCheckpointIndex = 3;
        // The point is 0.5 m above the checkpoint, and that height must not count: at 2 m sideways
        // it would make the distance 2.06 m and shift the reward by about 2e-4, well over the
        // tolerance of 1e-5.
        agentAt({c.offset_m, 0.8f, 14.0f * 3 + 0.1f});
        // The reward keeps adding up from case to case, so only the difference across the call is
        // compared.
        const float before = agent_->cumulativeReward();
        agent_->AssignRewardForReachingCheckpoint();
        EXPECT_NEAR(agent_->cumulativeReward() - before, c.expected, 1e-5f);
    }
    // The other rule pays the speed part at every crossing.
    agent_->SetRewardRule({-1.0f, 0.0f, 0});
    carSpeed(top, top);
    // The target is still checkpoint 3: paying for a crossing does not advance it, so the agent
    // can be placed there again without resetting the index.
    agentAt({2.0f, 0.8f, 14.0f * 3 + 0.1f});
    const float before = agent_->cumulativeReward();
    agent_->AssignRewardForReachingCheckpoint();
    EXPECT_NEAR(agent_->cumulativeReward() - before, 2.0f * (0.4f * 0.7f + 0.6f * full) / 39.0f, 1e-5f);
}

TEST_F(MainKiTrainingTest, EpisodesEndAtTheGoalAfterTheHundredthIdleDecisionOrFiftyMetresAway) {
    build();
    carSpeed(0.0f, 30.0f);
    const struct {
        const char* what;
        std::function<void(MainKiTraining&)> drive;
        MainKiTraining::EpisodeEnd end;
        int decisions;  // decisions counted when the episode ended
    } cases[] = {
        {"goal after size - 1 crossings",
         [](MainKiTraining& a) {
             // Nine points cross checkpoints 0 to 8 of the ten, one per decision. The last
             // checkpoint need not be crossed for the goal.
             for (int i = 0; i < 9; ++i) a.ProcessDecision({0.0f, 0.8f, 14.0f * static_cast<float>(i) + 0.1f});
         },
         MainKiTraining::EpisodeEnd::Goal, 9},
        {"the 100th decision after a crossing",
         [](MainKiTraining& a) {
             a.ProcessDecision({0.0f, 0.8f, 0.1f});
             // After the first crossing the target is checkpoint 1, 13.9 m ahead. Repeating the
             // same point neither crosses it nor strays beyond 50 m, so only the idle limit can
             // end the episode. The count is 1 + 100 = 101.
             for (int i = 0; i < 100; ++i) a.ProcessDecision({0.0f, 0.8f, 0.1f});
         },
         MainKiTraining::EpisodeEnd::MaxDecisions, 101},
        {"beyond 50 from the target",
         [](MainKiTraining& a) { a.ProcessDecision({51.0f, 0.8f, -0.5f}); }, MainKiTraining::EpisodeEnd::FellOfMap, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routes({straight(10)});
        agent_->onEpisodeBegin();  // clears the once-per-episode end (and draws a start, replaced here)
        agent_->CurrentTargetCheckpointIndex = 0;
        // The counter runs on over all episodes of the agent, so a case checks that it rose by
        // exactly one; two would mean the same end was recorded twice.
        const int ended = agent_->CompletedTrainingEpisodes();
        c.drive(*agent_);
        EXPECT_EQ(agent_->CompletedTrainingEpisodes(), ended + 1);
        EXPECT_EQ(agent_->LastEpisodeEnd(), c.end);
        EXPECT_EQ(agent_->DecisionCounter, c.decisions);
        engine().runFrame();  // the runtime closes the episode
    }
    // The 99th decision after a crossing does not end it yet.
    routes({straight(10)});
    agent_->onEpisodeBegin();
    agent_->CurrentTargetCheckpointIndex = 0;
    const int ended = agent_->CompletedTrainingEpisodes();
    agent_->ProcessDecision({0.0f, 0.8f, 0.1f});
    for (int i = 0; i < 99; ++i) agent_->ProcessDecision({0.0f, 0.8f, 0.1f});
    EXPECT_EQ(agent_->CompletedTrainingEpisodes(), ended);
    // The crossing decision itself leaves the counter at 1, so 99 idle decisions bring it to 100,
    // which is still allowed. The next one would exceed the limit and end the episode.
    EXPECT_EQ(agent_->DecisionsSinceLastCheckpoint, 100);
}

TEST_F(MainKiTrainingTest, TheSupervisedRuleEndsWhereARaceWouldRespawnTheCar) {
    build();
    const struct {
        const char* what;
        std::function<void(const std::function<void(float)>&, MainKiTraining&)> drive;
        MainKiTraining::EpisodeEnd end;  // None: still running
        int decisions;
    } cases[] = {
        {"the target unchanged for 70 decisions (7 s) goes on",
         [](const std::function<void(float)>& speed, MainKiTraining& a) {
             speed(20.0f);
             a.ProcessDecision({0.0f, 0.8f, 0.1f});
             // Decisions count as 0.1 s each, so 70 of them make exactly 7 s on one target, and
             // the limit has to be exceeded, not just met.
             for (int i = 0; i < 70; ++i) a.ProcessDecision({0.0f, 0.8f, 0.1f});
         },
         MainKiTraining::EpisodeEnd::None, 71},
        {"the 71st ends it however fast the car is",
         [](const std::function<void(float)>& speed, MainKiTraining& a) {
             speed(20.0f);
             a.ProcessDecision({0.0f, 0.8f, 0.1f});
             for (int i = 0; i < 71; ++i) a.ProcessDecision({0.0f, 0.8f, 0.1f});
         },
         MainKiTraining::EpisodeEnd::TooLong, 72},
        {"below 5 m/s for 61 decisions after once being faster",
         [](const std::function<void(float)>& speed, MainKiTraining& a) {
             // One decision above 5 m/s arms the slow check; without it the car would never count
             // as too slow.
             speed(6.0f);
             a.ProcessDecision({0.0f, 0.8f, 0.1f});
             speed(5.0f);  // 5 itself is slow
             // The points creep forward to z = 0.1 + 0.2 * 60 = 12.1, short of checkpoint 1 at 14,
             // so no crossing interferes. The 61 decisions also stay below the 71 that would end
             // the episode as too long, leaving the slow check as the only cause.
             for (int i = 0; i < 61; ++i) a.ProcessDecision({0.0f, 0.8f, 0.1f + 0.2f * static_cast<float>(i)});
         },
         MainKiTraining::EpisodeEnd::TooSlow, 62},
        {"slow from the start, crossing now and then: never too slow",
         [](const std::function<void(float)>& speed, MainKiTraining& a) {
             speed(2.0f);
             // The integer division i / 50 moves the point on at decisions 0, 50, 100 and 150,
             // crossing checkpoints 0 to 3. No target lasts long enough for the 7 s limit, and at
             // 2 m/s the slow check is never armed.
             for (int i = 0; i < 200; ++i) a.ProcessDecision({0.0f, 0.8f, 14.0f * static_cast<float>(i / 50) + 0.1f});
         },
         MainKiTraining::EpisodeEnd::None, 200},
    };
    MainKiTraining::RewardRule rule;
    rule.speedPartBeyond_m = -1.0f;
    // On a 30-checkpoint route at these speeds one crossing pays at most about 0.10, so a total
    // below -1 can only come from this penalty.
    rule.earlyEndPenalty = 1.0f;
    rule.supervisorEnds = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routes({straight(30)});
        agent_->SetRewardRule(rule);
        agent_->onEpisodeBegin();
        agent_->CurrentTargetCheckpointIndex = 0;
        const int ended = agent_->CompletedTrainingEpisodes();
        // The top speed stays at 30 for every case, so the drives choose only the current speed.
        c.drive([this](float v) { carSpeed(v, 30.0f); }, *agent_);
        EXPECT_EQ(agent_->DecisionCounter, c.decisions);
        if (c.end == MainKiTraining::EpisodeEnd::None) {
            EXPECT_EQ(agent_->CompletedTrainingEpisodes(), ended);
        } else {
            EXPECT_EQ(agent_->CompletedTrainingEpisodes(), ended + 1);
            EXPECT_EQ(agent_->LastEpisodeEnd(), c.end);
            // The early-end penalty is taken: the one crossing paid less than rewardMultiplier.
            EXPECT_LT(agent_->cumulativeReward(), -1.0f);
        }
        engine().runFrame();
    }
}

TEST_F(MainKiTrainingTest, TheLapTimeRulePaysGoalCrossingsPerSecondAndChargesEachMissedCrossing) {
    build();
    carSpeed(0.0f, 30.0f);  // never fast, so never too slow
    // A decision with the agent at x metres beside the route, z along it, as the car control puts it.
    const auto at = [this](float x, float z) {
        // The point is given twice because the two are read separately: the decision takes it as
        // an argument, while the closeness of a crossing is measured from the agent's object. Both
        // must agree, or the 10 m limit would be tested at the wrong place.
        agentAt({x, 0.8f, z});
        agent_->ProcessDecision({x, 0.8f, z});
    };
    // Builds a drive that spends the given number of decisions on each crossing: all but the last
    // wait 5 m before the checkpoint, and the last steps over it. With 2 per crossing, 9 crossings
    // take 18 decisions, or 1.8 s. The agent parameter is unused and only fits the signature of
    // drive.
    const auto crossEach = [at](int decisionsPerCrossing, int crossings, float beside = 0.0f) {
        return [=](MainKiTraining&) {
            for (int i = 0; i < crossings; ++i) {
                for (int wait = 1; wait < decisionsPerCrossing; ++wait) at(beside, 14.0f * static_cast<float>(i) - 5.0f);
                at(beside, 14.0f * static_cast<float>(i) + 0.1f);
            }
        };
    };
    // A route of 10 checkpoints: the goal is 9 crossings; decisions are 0.1 s apart; rewardMultiplier 2.
    const struct {
        // The expected reward is 2 * 9 / (seconds driven + 2 s per missed crossing). Nine
        // crossings in 0.9 s give 20, and in 1.8 s they give 10.
        const char* what;
        std::function<void(MainKiTraining&)> drive;
        MainKiTraining::EpisodeEnd end;
        double reward;
    } cases[] = {
        {"the goal in 9 decisions", crossEach(1, 9), MainKiTraining::EpisodeEnd::Goal, 2.0 * 9 / 0.9},
        {"the goal at half the pace pays half", crossEach(2, 9), MainKiTraining::EpisodeEnd::Goal, 2.0 * 9 / 1.8},
        {"9.9 m beside the points still counts", crossEach(1, 9, 9.9f), MainKiTraining::EpisodeEnd::Goal, 2.0 * 9 / 0.9},
        {"the last 3 crossings 10.5 m beside count as missed",
         [&](MainKiTraining& a) {
             crossEach(1, 6)(a);
             // These crossings still advance the target, so the goal is reached in 0.9 s, but each
             // lies outside the 10 m limit and costs 2 s: 18 / 6.9 is about 2.6 instead of 20.
             for (int i = 6; i < 9; ++i) at(10.5f, 14.0f * static_cast<float>(i) + 0.1f);
         },
         MainKiTraining::EpisodeEnd::Goal, 2.0 * 9 / (0.9 + 3 * 2.0)},
        {"straying at once misses all 9", [&](MainKiTraining&) { at(51.0f, -0.5f); }, MainKiTraining::EpisodeEnd::FellOfMap,
         2.0 * 9 / (0.1 + 9 * 2.0)},
        {"the supervisor's 7 s after 4 crossings misses 5",
         [&](MainKiTraining& a) {
             crossEach(1, 4)(a);
             // The point stays just past checkpoint 3, so the target remains checkpoint 4 until
             // the 71st decision ends the episode. Together with the 4 crossings that is 75
             // decisions, 7.5 s, and the 5 crossings left add 10 s: 18 / 17.5.
             for (int i = 0; i < 71; ++i) at(0.0f, 14.0f * 3 + 0.1f);
         },
         MainKiTraining::EpisodeEnd::TooLong, 2.0 * 9 / (7.5 + 5 * 2.0)},
    };
    MainKiTraining::RewardRule rule;
    // Under paidPerSecond this value is time added to the lap, whereas the supervised rule without
    // it takes the penalty directly from the reward.
    rule.earlyEndPenalty = 2.0f;  // seconds per missed crossing
    rule.supervisorEnds = true;
    rule.paidPerSecond = true;
    rule.paidWithin_m = 10.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routes({straight(10)});
        agent_->SetRewardRule(rule);
        agent_->onEpisodeBegin();
        agent_->CurrentTargetCheckpointIndex = 0;
        const float before = agent_->cumulativeReward();
        // Three crossings are too few for the goal, so the episode is still open and the reward
        // must not have moved at all.
        crossEach(1, 3)(*agent_);
        EXPECT_EQ(agent_->cumulativeReward(), before) << "a crossing pays nothing under this rule";
        // A second begin clears the three decisions just made; otherwise their 0.3 s and their
        // crossings would count in the measured lap.
        agent_->onEpisodeBegin();
        agent_->CurrentTargetCheckpointIndex = 0;
        const int ended = agent_->CompletedTrainingEpisodes();
        const float start = agent_->cumulativeReward();
        c.drive(*agent_);
        // The test stops here if no episode ended, since the end reason read next would then
        // belong to an earlier case.
        ASSERT_EQ(agent_->CompletedTrainingEpisodes(), ended + 1);
        EXPECT_EQ(agent_->LastEpisodeEnd(), c.end);
        EXPECT_NEAR(agent_->cumulativeReward() - start, c.reward, 1e-4);
        engine().runFrame();
    }
}

TEST_F(MainKiTrainingTest, TwoReasonsInOneDecisionRecordTheStatisticsOnceWithTheFirst) {
    build();
    carSpeed(0.0f, 30.0f);
    routes({straight(10)});
    agent_->onEpisodeBegin();
    agent_->CurrentTargetCheckpointIndex = 0;
    agent_->DecisionsSinceLastCheckpoint = 100;  // dawdled too long, and far away as well
    // The point is 60 m to the side and before the plane of checkpoint 0. It must not cross, as a
    // crossing would restart the idle count and leave only one reason to end.
    agent_->ProcessDecision({60.0f, 0.8f, -0.5f});
    EXPECT_EQ(agent_->LastEpisodeEnd(), MainKiTraining::EpisodeEnd::MaxDecisions);
    const engine::StatsRecorder& stats = runtime_.stats();
    // Each record writes all the statistics, so a count of 1 for both names proves a single
    // record. The values then tell which reason it carried: 1 for the first, 0 for the other.
    EXPECT_EQ(stats.count("Custom/maxDecisionsPerReached"), 1);
    EXPECT_EQ(stats.count("Custom/fellOfMap"), 1);
    EXPECT_DOUBLE_EQ(stats.value("Custom/maxDecisionsPerReached"), 1.0);
    EXPECT_DOUBLE_EQ(stats.value("Custom/fellOfMap"), 0.0);
}

TEST_F(MainKiTrainingTest, TheNineStatisticsInOrderAndNoDivisionByZero) {
    build();
    routes({straight(10)});
    // An episode that ends before its first decision is counted.
    agent_->DecisionCounter = 0;
    agent_->NumberOfCheckpointsReached = 0;
    // The flags are finished lap, fell off the map and too many decisions, in that order. With
    // both counters at zero, the averages per decision and per checkpoint have nothing to divide
    // by.
    agent_->UpdateTrainingStatisticsAtEndOfEpisode(false, true, false);
    // One with two crossings in four decisions, three on asphalt at 10 m/s average.
    agent_->DecisionCounter = 4;
    agent_->NumberOfCheckpointsReached = 2;
    agent_->UpdateTrainingStatisticsAtEndOfEpisode(true, false, false);
    const engine::StatsRecorder& stats = runtime_.stats();
    const char* names[] = {"Custom/decisionCounter",          "Custom/AverageVelocity",      "Custom/numberOfCheckpoint",
                           "Custom/AverageDistanceOfCheckpoint", "Custom/PercentageOnAsphalt", "Custom/DecisionStepsPerCheckpoint",
                           "Custom/finishedLap",              "Custom/fellOfMap",            "Custom/maxDecisionsPerReached"};
    ASSERT_EQ(stats.summaries().size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(stats.summaries()[i].name, names[i]);
        EXPECT_EQ(stats.summaries()[i].aggregation, engine::StatAggregation::Average);
        // The values are averages over both episodes, and a NaN from the empty one would stay in
        // the sum, so checking the final value covers it too.
        EXPECT_TRUE(std::isfinite(stats.summaries()[i].value())) << names[i];
    }
    EXPECT_DOUBLE_EQ(stats.value("Custom/decisionCounter"), 2.0);             // (0 + 4) / 2
    EXPECT_DOUBLE_EQ(stats.value("Custom/DecisionStepsPerCheckpoint"), 1.0);  // (0 + 4 / 2) / 2
    EXPECT_DOUBLE_EQ(stats.value("Custom/finishedLap"), 0.5);
    EXPECT_DOUBLE_EQ(stats.value("Custom/fellOfMap"), 0.5);
}

TEST_F(MainKiTrainingTest, EpisodesStartOnlyAtRecoverableCheckpointsAndNeverHang) {
    build();
    struct Case {
        const char* what;
        RouteOptions options;
        int option;      // the only possible draw; -1: none
        int checkpoint;
    };
    // Starting from a route with no recoverable checkpoint and marking one leaves a single valid
    // draw, which makes the random choice predictable.
    RouteOption onlySeventh = straight(10, false);
    onlySeventh[7].possibleRecoverCheckpoint = true;
    const Case cases[] = {
        {"only one recoverable checkpoint", {onlySeventh}, 0, 7},
        {"an option without one is skipped", {straight(10, false, 4.0f), onlySeventh}, 1, 7},
        {"none in any option", {straight(10, false)}, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        routes(c.options);
        // The start is random, so one correct draw proves little; 20 in a row make it very
        // unlikely that an option or checkpoint without the flag can be chosen.
        for (int draw = 0; draw < 20; ++draw) {
            std::vector<std::string> errors;
            engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
                if (level == engine::LogLevel::Error) errors.push_back(line);
            });
            const bool started = agent_->RandomlyAssignStartCheckpoint();
            // The capture holds a reference to errors, which lives for one draw only, and a
            // failing ASSERT below would leave the test. It is therefore removed before any check.
            engine::Log::setCapture({});
            ASSERT_EQ(started, c.option >= 0);
            if (!started) {
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].find("recoverable"), std::string::npos);
                // With nothing to draw from, further draws would only repeat the same failure and
                // the same single error line.
                break;
            }
            EXPECT_EQ(agent_->CurrentOptionIndex, c.option);
            EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, c.checkpoint);
        }
    }
}

TEST_F(MainKiTrainingTest, TheEpisodeBeginPutsTheCarAtItsStartCheckpoint) {
    build();
    RouteOption onlyThird = straight(10, false);
    onlyThird[3].possibleRecoverCheckpoint = true;
    routes({onlyThird});
    // No episode is begun by hand here: the runtime starts it during these frames, moves the car
    // and asks for the decisions, so the whole path is tested.
    engine().runFrames(10);
    ASSERT_TRUE(agent_->EpisodeBeginCompleted());
    // Checkpoint 3 is the only possible start and lies at z = 3 * 14 = 42; the tolerance leaves
    // room for the car to move a little in the remaining frames.
    EXPECT_NEAR(car_->rigidbody->position().z, 42.0f, 1.0f);
    // The start checkpoint is itself the first target, crossed at the first decision.
    EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 4);
    EXPECT_EQ(agent_->NumberOfCheckpointsReached, 1);
}

}  // namespace
