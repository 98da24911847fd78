// Training on the track worlds: an episode depends only on its seed, and the trained file does not
// depend on the number of threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/SeedMix.h"
#include "train/Evaluation.h"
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
    TrainingConfig config = TrainingConfig::FromJson(document, "oval.json");
    config.threads = threads;  // as --threads does: a setting of the run, not of what it makes
    return config;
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

// A run with selection keeps the chosen candidate itself: the file equals a run stopped at the
// chosen generation (but for the selection's record), and the choice does not depend on the
// threads its trials ran on. The committed opponent goes on training on the oval, so every
// candidate laps it; with this seed the chosen one is not the last.
TEST_F(TrainerTest, SelectionKeepsTheChosenCandidateWhateverTheThreads) {
    auto document = nlohmann::ordered_json::parse(R"({"slot": "MainKiMap005Dir0", "initialPolicy": "ML-KI/Brains/MainKiMap005Dir0",
        "tracks": ["Map_004 normal"], "levels": ["MEDIUM", "IMPOSSIBLE"], "seed": 7, "generations": 3, "pairs": 4, "episodes": 1,
        "noiseStdDev": 0.1, "learningRate": 0.1, "goalCrossings": 6, "heldOutEvery": 0,
        "selection": {"from": 1, "every": 1, "seeds": 2, "laps": 1},
        "recorded": {"codeRevision": "test", "wallSeconds": 1, "threads": 1}})");
    TrainingConfig config = TrainingConfig::FromJson(document, "oval.json");
    config.threads = 1;
    std::vector<train::CandidateScore> heard;
    int keptAt = 0;
    const engine::PolicyModel one = train::TrainSlot(config, {}, [&](const train::CandidateScore& score, bool kept) {
        heard.push_back(score);
        if (kept) keptAt = score.generation;
    });
    config.threads = 4;
    EXPECT_EQ(engine::PolicyFile::toJson(one).dump(1), engine::PolicyFile::toJson(train::TrainSlot(config)).dump(1));

    ASSERT_EQ(heard.size(), 3u);
    for (const auto& score : heard) EXPECT_TRUE(score.Qualified()) << score.generation << ": " << score.fault;
    const auto& figures = one.provenance().figures;
    EXPECT_EQ(figures.at("selectionCandidates"), 3.0);
    EXPECT_EQ(figures.at("selectedGeneration"), keptAt);
    EXPECT_NE(keptAt, 3);
    EXPECT_NEAR(figures.at("selectedSmallestStep"), heard[static_cast<size_t>(keptAt - 1)].smallestStep, 1e-6);
    TrainingConfig stopped = config;
    stopped.selection = {};
    stopped.generations = keptAt;
    EXPECT_EQ(train::ParameterSha256(train::TrainSlot(stopped)), train::ParameterSha256(one));
}

// Time trials of one car alone, read back from the result file.
nlohmann::json evaluate(train::EvaluationRequest request) {
    request.jsonFile = (std::filesystem::temp_directory_path() / ("tiltrally-evaluate-" + std::to_string(::getpid()) + ".json")).string();
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(train::RunEvaluation(request, out), 0);
    std::fclose(out);
    std::ifstream in(request.jsonFile);
    nlohmann::json result = nlohmann::json::parse(in);
    std::filesystem::remove(request.jsonFile);
    return result;
}

// From random weights nearly every held-out episode ends early (dawdling or straying, each costing
// the early-end penalty); after twenty generations most reach their goal. The settings keep it a
// few seconds: a linear policy, large noise, three pairs, one episode per candidate, six crossings.
// Seeds 1 to 8 all rise by more than 1.0 with them; the test takes one.
TEST_F(TrainerTest, TwentyGenerationsOnTheOvalRaiseTheHeldOutReward) {
    const auto document = nlohmann::ordered_json::parse(R"({"slot": "MainKiMap005Dir0",
        "tracks": ["Map_004 normal"], "levels": ["MEDIUM", "HARD"], "seed": 2, "generations": 20, "pairs": 3,
        "episodes": 1, "hidden": [], "noiseStdDev": 1.0, "learningRate": 0.2, "goalCrossings": 6,
        "heldOutEvery": 20, "heldOutEpisodes": 6,
        "recorded": {"codeRevision": "test", "wallSeconds": 1, "threads": 1}})");
    TrainingConfig config = TrainingConfig::FromJson(document, "oval.json");
    config.threads = 6;
    TrainingConfig untrained = config;
    untrained.generations = 0;
    const double before = train::HeldOutReward(config, train::TrainSlot(untrained));
    const double after = train::TrainSlot(config).provenance().figures.at("heldOutReward");
    EXPECT_LT(before, -1.5);
    EXPECT_GT(after, before + 1.0);
}

TEST_F(TrainerTest, TheCommittedPolicyLapsNorthernHillsAtHardWithoutARespawn) {
    train::EvaluationRequest request;
    request.track = {AvailableMaps::Hills, RaceDirection::NORMAL};
    request.level = AvailableKis::HARD;
    request.laps = 1;
    request.seeds = 1;
    request.lineDriver = false;
    const nlohmann::json result = evaluate(request);
    EXPECT_EQ(result["policy"], "MainKiMap005Dir0");  // the slot's model, as a race picks it
    const auto& policy = result["drivers"]["policy"];
    EXPECT_EQ(policy["unfinishedTrials"], 0);
    ASSERT_EQ(policy["lapTimes_s"].size(), 1u);
    EXPECT_GT(policy["lapTimes_s"][0].get<double>(), 30.0);
    EXPECT_LT(policy["lapTimes_s"][0].get<double>(), 90.0);
    EXPECT_EQ(policy["respawnsPerLap"], 0.0);
    EXPECT_FALSE(result["drivers"].contains("line"));
}

TEST_F(TrainerTest, EvaluateOnTheOvalTimesBothDriversOnTheSameTuning) {
    train::EvaluationRequest request;
    request.track = {AvailableMaps::Map_004, RaceDirection::NORMAL};
    request.level = AvailableKis::MEDIUM;
    request.laps = 1;
    request.seeds = 2;
    const nlohmann::json result = evaluate(request);
    for (const char* driver : {"policy", "line"}) {
        SCOPED_TRACE(driver);
        const auto& d = result["drivers"][driver];
        EXPECT_EQ(d["unfinishedTrials"], 0);
        ASSERT_EQ(d["lapTimes_s"].size(), 2u);
        EXPECT_GT(d["meanLap_s"].get<double>(), 10.0);
        EXPECT_EQ(d["lapRestarts"], 0);
    }
    EXPECT_TRUE(result["drivers"]["policy"].contains("respawnsByReason"));
    EXPECT_EQ(result["drivers"]["policy"]["cars"], result["drivers"]["line"]["cars"]);  // one model per seed
}

// Remakes the first generations of a committed slot from its config and compares the fingerprint
// its file records. Ten generations take minutes, so it runs only when asked for:
// TILTRALLY_LONG_TESTS=1 ctest -R CommittedPrefix
TEST_F(TrainerTest, CommittedPrefixHashComesBackFromTheConfig) {
    if (!std::getenv("TILTRALLY_LONG_TESTS")) GTEST_SKIP() << "set TILTRALLY_LONG_TESTS=1 to run it (minutes)";
    // Every slot: the hills' and circuits' walls and ponds, the desert's open ground and the port's
    // container rows and basins, in both directions, so a physics change that moves results on any
    // kind of track shows here.
    for (const std::string slot : {"MainKiMap005Dir0", "MainKiMap005Dir1", "MainKiMap006Dir0", "MainKiMap006Dir1",
                                   "MainKiMap007Dir0", "MainKiMap007Dir1"}) {
        SCOPED_TRACE(slot);
        const engine::PolicyModel committed = *engine::PolicyFile::loadResource("ML-KI/Brains/" + slot);
        ASSERT_EQ(committed.provenance().trainer, "evolution-strategies");
        TrainingConfig config = TrainingConfig::FromJson(committed.provenance().config, slot);
        config.generations = committed.provenance().prefixGenerations;
        config.threads = 8;
        EXPECT_EQ(train::ParameterSha256(train::TrainSlot(config)), committed.provenance().prefixSha256);
    }
}

}  // namespace
