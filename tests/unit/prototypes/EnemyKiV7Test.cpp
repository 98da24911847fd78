// The V7 agent on a fixture car (the car control is never started; the test sets its speed and
// surface): rewards per decision, the episode's statistics and message, and episodes in training only.
#include "prototypes/EnemyKiV7.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/AgentRuntime.h"
#include "opponents/EnemyControlKi.h"

namespace {

using Surface = VehicleCollisionTools::DrivingSurface;

// Checks the reward arithmetic and episode bookkeeping of EnemyKiV7 without simulating a car. The
// constructor hands the agent a disabled EnemyControlKi, and drive() writes local forward speed
// and surface straight into its physicsState. The tests then either ask DecisionReward() for a
// single value or send actions through TakeDecision(), which also moves counters and can end the
// episode. Results are read from the agent's fields, from the runtime's stats and from captured
// log lines. Training mode is the fixture's default, so a test of inference has to switch it.
class EnemyKiV7Test : public ::testing::Test {
protected:
    EnemyKiV7Test() {
        engine_.addSystem(runtime_);
        car_ = &engine_.createObject("car").addComponent<EnemyControlKi>();
        car_->setEnabled(false);
        car_->specsOriginal.maxSpeedForward = 45.0f;
        EnemyKiV7Specs specs;
        // A factor of 2 makes the grass penalty in the reward table differ in size from the full
        // speed reward, so mixing up the two would show.
        specs.notOnAsphaltPenaltyFactor = 2.0f;
        agent_ = &engine_.createObject("EnemyKiV7").addComponent<EnemyKiV7>(specs);
        agent_->_enemyControlKi = car_;
        agent_->_kiMode = KiMode::TRAINING;
    }
    ~EnemyKiV7Test() override { engine_.removeSystem(runtime_); }
    void drive(float forward, Surface surface) {
        car_->physicsState.velocity_local = {0.0f, 0.0f, forward};
        car_->physicsState.currentDrivingSurface = surface;
    }

    // Declared before the engine so that it is destroyed after it. The destructor also unregisters
    // it first, while both objects still exist.
    engine::AgentRuntime runtime_;
    engine::Engine engine_{engine::EngineOptions{}};
    EnemyControlKi* car_ = nullptr;
    EnemyKiV7* agent_ = nullptr;
};

// The target speed is 45 - 15 = 30, and the speed reward is the cube of speed over target, spread
// over 1000 decisions. At 15 that is 0.5^3 / 1000 = 0.000125. Driving backwards gives zero instead
// of a negative cube, and the wall penalty of 0.02 is not divided by the decisions.
TEST_F(EnemyKiV7Test, RewardsSpeedOnAsphaltAndChargesGrassAndWalls) {
    const struct {
        const char* name;
        float forward;
        Surface surface;
        bool wall;
        float reward;
    } cases[] = {
        {"half the target speed on asphalt", 15.0f, Surface::Asphalt, false, 0.125f / 1000.0f},
        {"at the target speed", 30.0f, Surface::Asphalt, false, 1.0f / 1000.0f},
        {"backwards on asphalt", -5.0f, Surface::Asphalt, false, 0.0f},
        {"on grass", 30.0f, Surface::Grass, false, -2.0f / 1000.0f},
        {"standing, against a wall", 0.0f, Surface::Asphalt, true, -0.02f},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        drive(k.forward, k.surface);
        // Written for each case, false included, so that a wall contact cannot carry over into the
        // next one.
        agent_->wallCollisionFlag = k.wall;
        EXPECT_NEAR(agent_->DecisionReward(), k.reward, 1e-7f);
    }
}

// A top speed of 15 minus the difference of 15 leaves a target of 0, which cannot serve as a
// divisor. The reward stays 0, and asking twice shows that the warning is not repeated per
// decision.
TEST_F(EnemyKiV7Test, ACarNoFasterThanTheSpeedDifferenceEarnsNoSpeedRewardAndOneWarning) {
    int warnings = 0;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string&) { warnings += level == engine::LogLevel::Warning; });
    car_->specsOriginal.maxSpeedForward = 15.0f;
    drive(10.0f, Surface::Asphalt);
    EXPECT_EQ(agent_->DecisionReward(), 0.0f);
    EXPECT_EQ(agent_->DecisionReward(), 0.0f);
    // The capture refers to a local variable, so it has to be released before the test returns.
    engine::Log::setCapture(nullptr);
    EXPECT_EQ(warnings, 1);
}

// With a limit of 4 the episode is still open before the fifth decision and ends during it, so the
// averages divide by 5. Speeds 10 + 20 + 30 + 40 + 0 give 100 / 5 = 20, and two wall contacts give
// 2 / 5 = 0.4 per step.
TEST_F(EnemyKiV7Test, TheEpisodeEndsAfterItsDecisionsWithItsStatisticsAndMessage) {
    EnemyKiV7Specs specs;
    specs.decisionsPerEpisode = 4;
    agent_->_specs = specs;
    std::vector<std::string> lines;
    engine::Log::setCapture([&](engine::LogLevel, const std::string& l) { lines.push_back(l); });
    const struct {
        float forward;
        Surface surface;
        bool wall;
    } decisions[] = {
        {10, Surface::Asphalt, false}, {20, Surface::Grass, true}, {30, Surface::Asphalt, false},
        {40, Surface::Asphalt, true},  {0, Surface::Asphalt, false},
    };
    for (const auto& d : decisions) {
        EXPECT_FALSE(agent_->episodeEnding());
        drive(d.forward, d.surface);
        agent_->wallCollisionFlag = d.wall;
        agent_->TakeDecision(2, 2);
    }
    engine::Log::setCapture(nullptr);
    EXPECT_TRUE(agent_->episodeEnding());
    // Actions 0, 1 and 2 stand for inputs -1, 0 and 1, so action 2 arrives as 1 on both axes.
    EXPECT_EQ(agent_->_horizontalInput, 1);
    EXPECT_EQ(agent_->_verticalInput, 1);
    const engine::StatsRecorder& stats = runtime_.stats();
    EXPECT_DOUBLE_EQ(stats.value("Custom/CollisionsWithWallTotal"), 2.0);
    EXPECT_NEAR(stats.value("Custom/CollisionsWithWallPerStep"), 0.4, 1e-6);
    EXPECT_NEAR(stats.value("Custom/AverageVelocity"), 20.0, 1e-5);
    EXPECT_NEAR(stats.value("Custom/PercentageOnAsphalt"), 0.8, 1e-6);  // 4 of the 5 decisions counted
    EXPECT_DOUBLE_EQ(stats.value("Custom/DrivenDistance"), 0.0);        // no ideal line given
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(lines.back().rfind("Ending Episode.\n Reward: ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find("\n CollisionsWithWall Total: 2\n Average Velocity: 20"), std::string::npos)
        << lines.back();
}

// Inference still turns the action into an input, but leaves the decision counter and the reward
// at 0.
TEST_F(EnemyKiV7Test, OnlyTrainingCountsRewardsAndStartsEpisodesAfresh) {
    agent_->_kiMode = KiMode::INFERENCE;
    drive(30.0f, Surface::Asphalt);
    agent_->TakeDecision(0, 2);
    EXPECT_EQ(agent_->_horizontalInput, -1);
    EXPECT_EQ(agent_->decisionCounter, 0);
    EXPECT_EQ(agent_->cumulativeReward(), 0.0f);
    agent_->collisionsWithWall = 3;
    agent_->onEpisodeBegin();
    EXPECT_EQ(agent_->collisionsWithWall, 3) << "inference keeps its counters";
    agent_->_kiMode = KiMode::TRAINING;
    agent_->onEpisodeBegin();
    EXPECT_EQ(agent_->collisionsWithWall, 0);
}

TEST(EnemyKiV7SpecsTest, TheDeliveredAssetAndItsRanges) {
    const EnemyKiV7Specs s = EnemyKiV7Specs::Load();
    EXPECT_EQ(s.decisionsPerEpisode, 1000);
    EXPECT_EQ(s.wallCollisionPenalty, 0.02f);
    EXPECT_EQ(s.differenceMaxToTargetSpeed, 15);
    for (const char* bad : {R"({"decisionsPerEpisode": 0})", R"({"decisionsPerEpisode": 10001})",
                            R"({"differenceMaxToTargetSpeed": 101})", R"({"wallCollisionPenalty": -1})"}) {
        SCOPED_TRACE(bad);
        const auto doc = nlohmann::json::parse(bad);
        try {
            EnemyKiV7Specs::FromJson(doc, "EnemyKiV7Specs");
            ADD_FAILURE() << "accepted";
        } catch (const EnemyKiV7SpecsError& e) {
            // Each document holds a single key, and the error text must name it.
            EXPECT_NE(std::string(e.what()).find(doc.begin().key()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
