// The opponent driver agent: its eight observations, what it does with a decision (route
// progress, choices, jumps, laps), its cadence, and how the car control eases the decided input.
#include "opponents/MainKiInference.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Angles.h"
#include "engine/ml/AgentRuntime.h"
#include "opponents/EnemyControlKi.h"
#include "unit/opponents/OpponentTestSupport.h"

namespace {

MainKiSpecs specs(int cadence = 5) {
    MainKiSpecs s;
    s.distanceBetweenCheckpoints = 14.0f;
    s.numberOfFixedUpdatesBetweenDecisions = cadence;
    return s;
}

// The race agent with its episode already begun, so a decision acts at once.
class ReadyAgent : public MainKiInference {
public:
    using MainKiInference::MainKiInference;
    void MarkEpisodeBegun() { _episodeBeginCompleted = true; }
    void Decide(int a0, int a1, int a2) {
        engine::ActionBuffers actions;
        actions.discrete = {a0, a1, a2};
        onActionReceived(actions);
    }
};

// A straight route along +z at the given x, one checkpoint every 14 m from z = 0.
RouteOption straight(float x, int count = 8) {
    RouteOption route;
    for (int i = 0; i < count; ++i)
        route.emplace_back(glm::vec3(x, 0, 14.0f * static_cast<float>(i)), glm::vec3(0, 0, 1), false, true, false, false, i);
    return route;
}

class MainKiTest : public ::testing::Test {
protected:
    MainKiTest() {
        engine::EngineOptions options;
        options.seed = 11;
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->addSystem(runtime_);
        agentObject_ = &engine_->createObject("AV8_ML-Wrapper");
        agent_ = &agentObject_->addComponent<ReadyAgent>(specs());
        // The car control is never started: its set-up would need a whole car, and the agent only
        // reads its mode and input here.
        car_ = &engine_->createObject("car").addComponent<EnemyControlKi>();
        car_->setEnabled(false);
        agent_->enemyControlKi = car_;
        car_->mode = VehicleMode::RACING;
    }
    ~MainKiTest() override { engine_->removeSystem(runtime_); }

    void place(glm::vec3 position, float yawDegrees = 0.0f) {
        agentObject_->transform().setPositionAndRotation(
            position, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }
    void route(RouteOptions options, int option = 0, int target = 0) {
        agent_->Init(nullptr, std::make_shared<const RouteOptions>(std::move(options)), option, target);
        agent_->MarkEpisodeBegun();
    }

    engine::AgentRuntime runtime_;
    std::unique_ptr<engine::Engine> engine_;
    engine::SceneObject* agentObject_ = nullptr;
    ReadyAgent* agent_ = nullptr;
    EnemyControlKi* car_ = nullptr;
};

TEST_F(MainKiTest, AngleObservations) {
    const struct {
        glm::vec3 target;
        float angle;  // observation 3
    } cases[] = {
        {{0, 5, 14}, 0.0f},     // straight ahead (heights play no part)
        {{14, 0, 0}, 0.5f},     // to the right
        {{-14, 0, 0}, -0.5f},   // to the left
        {{0, 0, -14}, 1.0f},    // behind counts as +180
    };
    for (const auto& k : cases) {
        RouteOption option = straight(0.0f, 6);
        option[0].position = k.target;
        route({option});
        place({0, 0, 0});
        const auto o = agent_->ComputeObservations();
        EXPECT_NEAR(o[2], k.angle, 1e-5f) << k.target.x << " " << k.target.z;
        EXPECT_NEAR(o[1], glm::length(k.target) / 14.0f, 1e-5f);
        EXPECT_EQ(o[0], 0.0f);  // the car's top speed is 0 before its set-up: no division
    }
}

TEST_F(MainKiTest, SegmentObservationsWrapAroundTheOption) {
    // A square of five checkpoints driven clockwise seen from above: +z, +x, -z, then back.
    RouteOption option;
    const glm::vec3 points[] = {{0, 0, 0}, {0, 0, 14}, {14, 0, 14}, {14, 0, 0}, {7, 0, -7}};
    for (int i = 0; i < 5; ++i) option.emplace_back(points[i], glm::vec3(0, 0, 1), false, true, false, false, i);
    route({option}, 0, 3);  // target 3: segments 3-4, 4-0, 0-1, 1-2, 2-3
    place({0, 0, 0});       // looking along +z
    const auto o = agent_->ComputeObservations();
    // S(segment, look): a segment heading -x of the look direction gives a positive angle.
    EXPECT_NEAR(o[3], engine::math::signedAngle(glm::normalize(glm::vec3(-7, 0, -7)), {0, 0, 1}, {0, 1, 0}) / 180.0f, 1e-5f);
    EXPECT_NEAR(o[4], engine::math::signedAngle(glm::normalize(glm::vec3(-7, 0, 7)), {0, 0, 1}, {0, 1, 0}) / 180.0f, 1e-5f);
    EXPECT_NEAR(o[5], 0.0f, 1e-5f);
    EXPECT_NEAR(o[6], -0.5f, 1e-5f);  // heading +x, the look is 90 degrees to its left
    EXPECT_NEAR(o[7], 1.0f, 1e-5f);   // heading -z, straight against the look
}

TEST_F(MainKiTest, DecisionsActOnlyWhileRacing) {
    route({straight(0.0f)}, 0, 1);
    place({0, 0, 20});  // beyond checkpoint 1
    car_->mode = VehicleMode::STANDING;
    agent_->Decide(2, 0, 1);
    EXPECT_EQ(agent_->horizontalInput, 0);
    EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 1);
    EXPECT_EQ(agent_->DecisionCounter, 0);
    for (VehicleMode mode : {VehicleMode::RACING, VehicleMode::SLOW_DOWN_AFTER_FINISHING}) {
        route({straight(0.0f)}, 0, 1);
        car_->mode = mode;
        agent_->Decide(2, 0, 1);
        EXPECT_EQ(agent_->horizontalInput, 1);
        EXPECT_EQ(agent_->verticalInput, -1);
        EXPECT_EQ(agent_->driftInput, 1);
        EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 2);  // one checkpoint per decision
        EXPECT_EQ(agent_->DecisionsSinceLastCheckpoint, 1);
    }
}

TEST_F(MainKiTest, ConditionCheckpointJumpsOnlyWhenPassedLow) {
    for (const float below : {0.9f, 1.1f}) {
        RouteOption main = straight(0.0f);
        for (auto& c : main) c.position.y = 10.0f;
        main[2].conditionCheckpoint = true;
        main[2].conditionAlternativeCheckpoint = {1, 3};
        route({main, straight(5.0f)}, 0, 2);
        place({0, 10.0f - below, 30});
        agent_->Decide(1, 2, 0);
        if (below < 1.0f) {
            EXPECT_EQ(agent_->CurrentOptionIndex, 0);
            EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 3);
        } else {
            EXPECT_EQ(agent_->CurrentOptionIndex, 1);
            EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 4);  // the jump's checkpoint is passed at once
        }
    }
}

TEST_F(MainKiTest, DecisionCheckpointDrawsEveryOptionAndPassesTheCounterpart) {
    int chosen[3] = {0, 0, 0};
    for (int trial = 0; trial < 300; ++trial) {
        RouteOption a = straight(0.0f);
        a[3].decisionCheckpoint = true;
        route({a, straight(0.5f), straight(1.0f)}, 0, 3);
        place({0.2f, 0, 42.5f});
        agent_->Decide(1, 2, 0);
        ASSERT_EQ(agent_->CurrentTargetCheckpointIndex, 4);
        ++chosen[agent_->CurrentOptionIndex];
    }
    for (int n : chosen) EXPECT_NEAR(n, 100, 35);
}

TEST_F(MainKiTest, LapsCountAtTheStartCheckpointAndTheTargetWraps) {
    RouteOption option = straight(0.0f, 6);
    option[0].startAndTargetCheckpoint = true;
    route({option}, 0, 0);
    std::vector<int> laps;
    agent_->SetOnLapCompleted([&laps](int lap) { laps.push_back(lap); });
    place({0, 0, 1});
    agent_->Decide(1, 2, 0);
    EXPECT_EQ(laps, std::vector<int>{1});
    EXPECT_EQ(agent_->CurrentLapBasedOnCheckpointIterations(), 1);
    route({option}, 0, 5);
    agent_->SetOnLapCompleted([&laps](int lap) { laps.push_back(lap); });
    place({0, 0, 71});
    agent_->Decide(1, 2, 0);
    EXPECT_EQ(agent_->CurrentTargetCheckpointIndex, 0);
    EXPECT_EQ(agent_->NumberOfCheckpointsReached, 2);
}

TEST_F(MainKiTest, DecisionCadence) {
    for (const int cadence : {5, 1}) {
        auto& object = engine_->createObject("agent");
        auto& agent = object.addComponent<ReadyAgent>(specs(cadence));
        std::vector<int64_t> decidedAt;
        for (int step = 1; step <= 15; ++step) {
            const int64_t before = agent.decisionCount();
            engine_->runFrame();
            if (agent.decisionCount() > before) decidedAt.push_back(step);
        }
        if (cadence == 5) EXPECT_EQ(decidedAt, (std::vector<int64_t>{5, 10, 15}));
        else EXPECT_EQ(decidedAt.size(), 15u);
        EXPECT_EQ(agent.FixedUpdateCounter(), 15);
        object.destroy();
        engine_->runFrame();
    }
}

TEST(EnemyControlKiInput, ThrottleStampsAndEasing) {
    EnemyControlKi car;
    car.input.acceleration_Raw = 1.0f;
    car.input.acceleration_Smoothed = 1.0f;
    car.input.timeOfLastRawAccelerationChange = 100;
    car.SetInputKi(1, 0, 0, 1.0f / 60.0f, 200);  // the same value: no new stamp
    EXPECT_EQ(car.input.timeOfLastRawAccelerationChange, 100);
    car.SetInputKi(0, 1, 1, 1.0f / 60.0f, 300);
    EXPECT_EQ(car.input.timeOfLastRawAccelerationChange, 300);
    EXPECT_NEAR(car.input.turn, 0.1f, 1e-6f);
    EXPECT_NEAR(car.input.acceleration_Smoothed, 0.91f, 1e-6f);
    EXPECT_EQ(car.input.acceleration_Raw, 0.0f);
    EXPECT_TRUE(car.input.drifting);
    car.SetInputKi(-1, -1, 0, 0.5f, 400);  // a long frame: both jump fully
    EXPECT_EQ(car.input.turn, -1.0f);
    EXPECT_EQ(car.input.acceleration_Smoothed, -1.0f);
    EXPECT_FALSE(car.input.drifting);
    car.input.timeOfLastRawAccelerationChange = -1;
    car.SetInputKi(-1, 0, 0, 0.02f, 500);  // never stamped: stamps now
    EXPECT_EQ(car.input.timeOfLastRawAccelerationChange, 500);
}

}  // namespace
