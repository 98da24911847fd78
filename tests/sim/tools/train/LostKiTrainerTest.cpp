// The recovery agent's training task: an episode depends only on its seed, the trainer's policy
// drives the lost car, a run does not depend on the number of threads and records the first-target
// figures of its evaluation tracks, and the committed policy comes back from its config.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ml/PolicyFile.h"
#include "opponents/KiBrains.h"
#include "prototypes/LostKI.h"
#include "train/LostKiEpisodes.h"
#include "train/SlotTrainer.h"
#include "train/TrainingConfig.h"

namespace {

using train::TrainingConfig;

TrainingConfig smallConfig(int threads) {
    TrainingConfig config = TrainingConfig::FromJson(nlohmann::ordered_json::parse(R"({"slot": "lostKIBrain",
        "tracks": ["Hills normal"], "evaluationTracks": ["Port normal"], "seed": 3, "generations": 1, "pairs": 1,
        "episodes": 1, "hidden": [4], "heldOutEvery": 0, "heldOutEpisodes": 1,
        "recorded": {"codeRevision": "test", "wallSeconds": 1, "threads": 1}})"), "lost.json");
    config.threads = threads;
    return config;
}

class LostKiTrainerTest : public ::testing::Test {
protected:
    LostKiTrainerTest() {
        game::registerGameContent();
        engine::Log::setEnabled(false);
    }
    ~LostKiTrainerTest() override { engine::Log::setEnabled(true); }
};

TEST_F(LostKiTrainerTest, AnEpisodeGivesTheSameRewardInAFreshAndInAUsedEnvironment) {
    engine::Random random(11);
    const engine::PolicyModel policy = engine::PolicyModel::createRandom(
        LostKI::kObservationCount, {4}, engine::Activation::Tanh, engine::ActionShape{{3, 3}, 0}, random);
    const std::vector<train::TrackDirection> tracks = {{AvailableMaps::Hills, RaceDirection::NORMAL},
                                                       {AvailableMaps::Desert, RaceDirection::NORMAL}};
    train::LostKiTrainingEnvironment fresh(tracks);
    const engine::EpisodeResult first = fresh.runEpisode(policy, 41);
    train::LostKiTrainingEnvironment used(tracks);
    used.runEpisode(policy, 5);
    const engine::EpisodeResult again = used.runEpisode(policy, 41);
    EXPECT_EQ(first.reward, again.reward);  // bit for bit
    EXPECT_EQ(first.steps, again.steps);
    EXPECT_GT(first.steps, 0);
}

// Steers toward the side the target lies on (observation 4, the signed angle) at full throttle. It
// never backs up, so it is tried on the hills: on the desert a car put down facing a bend's wall
// would stay pressed against it.
engine::PolicyModel steerAtTarget() {
    return engine::PolicyFile::parseText(R"({"format": "tiltrally-policy", "version": 2, "observations": 6,
        "discreteBranches": [3, 3], "continuousActions": 0, "layers": [{"inputs": 6, "outputs": 6,
        "activation": "linear", "weights": [[0, 0, 0, -20, 0, 0], [0, 0, 0, 0, 0, 0], [0, 0, 0, 20, 0, 0],
        [0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0], [0, 0, 0, 0, 0, 0]], "biases": [0, 0.5, 0, 0, 0, 1]}],
        "provenance": {"seed": 0, "codeRevision": "test"}})",
                                         "steer at target");
}

TEST_F(LostKiTrainerTest, TheTrainersPolicyDrivesTheLostCarToItsTarget) {
    const engine::PolicyModel policy = steerAtTarget();
    int reached = 0, finished = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        const train::LostKiEpisodeResult r =
            train::RunLostKiEpisode({{AvailableMaps::Hills, RaceDirection::NORMAL}}, policy, seed);
        if (r.reachedTarget) ++reached;
        // Two checkpoints passed end the episode early, with the speed reward on top.
        if (r.reward > 0.99 && r.decisions < 1000) ++finished;
    }
    EXPECT_GE(reached, 3);
    EXPECT_GE(finished, 2);
}

TEST_F(LostKiTrainerTest, OneAndThreeThreadsWriteTheSameFileWithTheAgentsShapeAndFigures) {
    const engine::PolicyModel one = train::TrainSlot(smallConfig(1));
    const engine::PolicyModel three = train::TrainSlot(smallConfig(3));
    EXPECT_EQ(engine::PolicyFile::toJson(one).dump(1), engine::PolicyFile::toJson(three).dump(1));
    EXPECT_EQ(one.observationSize(), LostKI::kObservationCount);
    EXPECT_EQ(one.actionShape(), (engine::ActionShape{{3, 3}, 0}));
    const engine::PolicyProvenance& p = one.provenance();
    EXPECT_TRUE(p.levels.empty()) << "the lost car has no opponent level";
    EXPECT_EQ(p.tracks, std::vector<std::string>{"Hills normal"});
    ASSERT_TRUE(p.figures.contains("firstTargetRate Port normal"));
    EXPECT_GE(p.figures.at("firstTargetRate Port normal"), 0.0);
    EXPECT_LE(p.figures.at("firstTargetRate Port normal"), 1.0);
    EXPECT_EQ(p.specs.at("numberOfFixedUpdatesBetweenDecisions"), 5.0);
}

// Remakes the committed policy from the config its file records (with the committed run's record)
// and compares the whole file. The run takes minutes, so it runs only when asked for:
// TILTRALLY_LONG_TESTS=1 ctest -R LostKiCommittedPolicy
TEST_F(LostKiTrainerTest, LostKiCommittedPolicyComesBackFromItsConfig) {
    if (!std::getenv("TILTRALLY_LONG_TESTS")) GTEST_SKIP() << "set TILTRALLY_LONG_TESTS=1 to run it (minutes)";
    const KiBrains brains = KiBrains::Load();
    const auto committed = KiBrains::LoadPolicy("lostKIBrain", brains.PathOf("lostKIBrain"));
    const engine::PolicyProvenance& p = committed->provenance();
    ASSERT_EQ(p.trainer, "evolution-strategies");
    TrainingConfig config = TrainingConfig::FromJson(p.config, "lostKIBrain");
    config.recordedCodeRevision = p.codeRevision;
    config.recordedWallSeconds = p.wallSeconds;
    config.recordedThreads = p.threads;
    config.threads = 4;
    const engine::PolicyModel remade = train::TrainSlot(config);
    EXPECT_EQ(train::ParameterSha256(remade), train::ParameterSha256(*committed));
    EXPECT_EQ(engine::PolicyFile::toJson(remade).dump(1), engine::PolicyFile::toJson(*committed).dump(1));
}

}  // namespace
