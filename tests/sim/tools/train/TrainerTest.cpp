// Training on the track worlds: an episode depends only on its seed, the trained file does not
// depend on the number of threads, and a short training on the oval drives better than it began.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/SeedMix.h"
#include "train/SlotTrainer.h"
#include "train/TrackEpisodes.h"
#include "train/TrainingConfig.h"

namespace {

using train::TrainingConfig;

// A small training on the oval: short episodes (six crossings), few candidates.
TrainingConfig ovalConfig(int generations, int threads) {
    auto document = nlohmann::ordered_json::parse(R"({"slot": "MainKiMap005Dir0",
        "tracks": ["Map_004 normal"], "levels": ["MEDIUM", "HARD"], "seed": 5, "pairs": 6, "episodes": 2,
        "hidden": [8], "noiseStdDev": 0.1, "goalCrossings": 6, "heldOutEvery": 0, "heldOutEpisodes": 6,
        "recorded": {"codeRevision": "test", "wallSeconds": 1, "threads": 1}})");
    document["generations"] = generations;
    document["threads"] = threads;
    return TrainingConfig::FromJson(document, "oval.json");
}

class TrainerTest : public ::testing::Test {
protected:
    TrainerTest() {
        game::registerGameContent();
        engine::Log::setEnabled(false);
    }
    ~TrainerTest() override { engine::Log::setEnabled(true); }
};

TEST_F(TrainerTest, AnEpisodeGivesTheSameRewardInAFreshAndInAUsedEnvironment) {
    const TrainingConfig config = ovalConfig(1, 1);
    engine::Random random(3);
    const engine::PolicyModel policy = engine::PolicyModel::createRandom(8, {8}, engine::Activation::Tanh,
                                                                        engine::ActionShape{{3, 3, 2}, 0}, random);
    train::TrackTrainingEnvironment fresh(config.Episodes());
    const engine::EpisodeResult first = fresh.runEpisode(policy, 77);
    train::TrackTrainingEnvironment used(config.Episodes());
    used.runEpisode(policy, 12);
    used.runEpisode(policy, 13);
    const engine::EpisodeResult again = used.runEpisode(policy, 77);
    EXPECT_EQ(first.reward, again.reward);  // bit for bit
    EXPECT_EQ(first.steps, again.steps);
    EXPECT_GT(first.steps, 0);
}

TEST_F(TrainerTest, OneAndSixThreadsWriteTheSameFile) {
    const auto one = engine::PolicyFile::toJson(train::TrainSlot(ovalConfig(2, 1))).dump(1);
    const auto six = engine::PolicyFile::toJson(train::TrainSlot(ovalConfig(2, 6))).dump(1);
    EXPECT_EQ(one, six);
}

TEST_F(TrainerTest, TwentyGenerationsOnTheOvalRaiseTheHeldOutReward) {
    const TrainingConfig config = ovalConfig(20, 4);
    std::vector<double> centre;
    const engine::PolicyModel trained =
        train::TrainSlot(config, [&](const train::GenerationProgress& p) { centre.push_back(p.report.centreReward); });
    ASSERT_EQ(centre.size(), 20u);
    // Held-out episodes: seeds no generation trained on.
    train::TrackTrainingEnvironment environment(config.Episodes());
    double before = 0.0, after = 0.0;
    engine::Random start(engine::mixSeed(config.seed, {0}));
    const engine::PolicyModel initial = engine::PolicyModel::createRandom(8, config.hidden, engine::Activation::Tanh,
                                                                         engine::ActionShape{{3, 3, 2}, 0}, start);
    for (int e = 0; e < config.heldOutEpisodes; ++e) {
        const uint64_t seed = engine::mixSeed(train::HeldOutSeed(config.seed), {static_cast<uint64_t>(e)});
        before += environment.runEpisode(initial, seed).reward;
        after += environment.runEpisode(trained, seed).reward;
    }
    EXPECT_GT(after, before + 0.5) << "held-out reward " << before << " before, " << after << " after";
}

// Remakes the first generations of a committed slot from its config and compares the fingerprint
// its file records. Ten generations take minutes, so it runs only when asked for:
// TILTRALLY_LONG_TESTS=1 ctest -R CommittedPrefix
TEST_F(TrainerTest, CommittedPrefixHashComesBackFromTheConfig) {
    if (!std::getenv("TILTRALLY_LONG_TESTS")) GTEST_SKIP() << "set TILTRALLY_LONG_TESTS=1 to run it (minutes)";
    const std::string slot = "MainKiMap006Dir0";
    const engine::PolicyModel committed = *engine::PolicyFile::loadResource("ML-KI/Brains/" + slot);
    ASSERT_EQ(committed.provenance().trainer, "evolution-strategies");
    TrainingConfig config = TrainingConfig::FromJson(committed.provenance().config, slot);
    config.generations = committed.provenance().prefixGenerations;
    config.threads = 8;
    EXPECT_EQ(train::ParameterSha256(train::TrainSlot(config)), committed.provenance().prefixSha256);
}

}  // namespace
