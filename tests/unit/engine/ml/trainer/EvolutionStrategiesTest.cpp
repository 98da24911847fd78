// The trainer core: rank shaping and Adam on known numbers, learning the point-mass task from a
// fixed seed, the same policy bit for bit on one thread or several, and exact resumption.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/ml/trainer/EvolutionStrategies.h"
#include "engine/ml/trainer/PointMassTask.h"
#include "engine/ml/trainer/RankShaping.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using engine::EsConfig;
using engine::EvolutionStrategies;
using engine::PointMassTask;

// Checks the trainer from small parts to whole runs: ranks and Adam against numbers worked by
// hand, then training on a point-mass task. The fixture builds a trainer from a thread count and a
// seed, and that one seed feeds both the config and the initial weights, so trainers given equal
// seeds start equal. The later tests take such trainers along different paths, with other thread
// counts or a checkpoint halfway, and compare network parameters for exact equality. The last one
// makes every episode throw and checks that the trainer has not moved.
TEST(RankShaping, RewardsBecomeCentredRanksWithTiesShared) {
    struct Case {
        std::vector<double> fitness;
        std::vector<double> shaped;
    };
    // Expected values are rank / (n - 1) - 0.5, with ranks counted from 0. In the third case the
    // two 2s share rank 1.5, giving 1.5 / 4 - 0.5 = -0.125, and 5 has rank 3, giving 0.25. For a
    // single value n - 1 is 0, so the formula cannot apply and 0 is expected.
    const Case cases[] = {
        {{10, -3, 0.5}, {0.5, -0.5, 0.0}},
        {{1, 1, 1, 1}, {0, 0, 0, 0}},                            // nothing to learn from
        {{2, 5, 2, -1, 9}, {-0.125, 0.25, -0.125, -0.5, 0.5}},  // the tied pair shares ranks 1 and 2
        {{1e9, -1e9}, {0.5, -0.5}},                              // outliers weigh no more than ranks
        {{4}, {0}},
    };
    for (const Case& c : cases) {
        const auto shaped = engine::centredRanks(c.fitness);
        ASSERT_EQ(shaped.size(), c.shaped.size());
        for (size_t i = 0; i < shaped.size(); ++i) EXPECT_DOUBLE_EQ(shaped[i], c.shaped[i]) << i;
    }
}

// After bias correction the first step is rate x g / (|g| + epsilon), so the size of the gradient
// nearly cancels: 2.0 moves its parameter by -0.1 and -0.001 moves its own by almost +0.1. A zero
// gradient gives 0 / epsilon, which leaves the parameter alone.
TEST(Adam, FirstStepMovesEachParameterByTheLearningRateAgainstItsGradient) {
    engine::Adam adam({0.1f, 0.9f, 0.999f, 1e-8f}, 3);
    std::vector<float> params{1.0f, 1.0f, 1.0f};
    const std::vector<double> gradient{2.0, -0.001, 0.0};
    adam.step(params, gradient);
    EXPECT_NEAR(params[0], 0.9f, 1e-6f);
    EXPECT_NEAR(params[1], 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(params[2], 1.0f);
    EXPECT_EQ(adam.stepCount(), 1);
    // One gradient entry for three parameters must be refused, not read past its end.
    EXPECT_THROW(adam.step(params, std::vector<double>{1.0}), std::invalid_argument);
}

class PointMassTraining : public testing::Test {
protected:
    static EsConfig config(int threads, uint64_t seed = 11) {
        EsConfig c;
        c.seed = seed;
        c.pairsPerGeneration = 16;
        c.episodesPerCandidate = 3;
        c.noiseStdDev = 0.1f;
        c.adam.learningRate = 0.05f;
        c.threads = threads;
        c.codeRevision = "test";
        return c;
    }
    // The generator is made afresh on each call, so equal seeds give equal starting weights
    // however many trainers were built before.
    static engine::PolicyModel initial(uint64_t seed = 11) {
        engine::Random random(seed);
        return engine::PolicyModel::createRandom(PointMassTask::kObservations, {16, 16}, engine::Activation::Tanh,
                                                 PointMassTask::actionShape(), random);
    }
    static EvolutionStrategies trainer(int threads, uint64_t seed = 11) {
        return EvolutionStrategies(config(threads, seed), initial(seed),
                                   [] { return std::make_unique<PointMassTask>(); });
    }
};

TEST_F(PointMassTraining, LearnsToReachTheTargetFromAFixedSeed) {
    EvolutionStrategies es = trainer(0);
    // The same arguments are used before and after training, so the two scores differ through the
    // policy and not through the choice of episodes.
    const double before = es.evaluate(es.policy(), 999, 64);
    std::vector<std::string> lines;
    es.train(40, [&](const engine::GenerationReport& r) { lines.push_back(engine::formatProgressLine(r)); });
    const double after = es.evaluate(es.policy(), 999, 64);

    // Held-out episodes: the trained point ends near its target in almost every one.
    PointMassTask task;
    int reached = 0;
    // Each comparison adds 0 or 1 over 64 seeds, so the bound of 60 below leaves room for four
    // misses.
    for (uint64_t seed = 5000; seed < 5064; ++seed) reached += task.simulate(es.policy(), seed).finalDistance < 0.2f;
    // A still point scores about -5; one that goes straight there and stops, about -0.5.
    EXPECT_LT(before, -5.0);
    EXPECT_GT(after, -1.0) << "before " << before;
    EXPECT_GE(reached, 60) << "after " << after;

    ASSERT_EQ(lines.size(), 40u);
    EXPECT_TRUE(lines.back().starts_with("generation 40  centre ")) << lines.back();
    // Each generation runs 33 candidates, two for each of the 16 pairs and one more, for 3
    // episodes each: 3960 in 40 generations. The two evaluate calls above must not be counted.
    EXPECT_EQ(es.episodesRun(), 40 * (2 * 16 + 1) * 3);
    const auto& provenance = es.policy().provenance();
    EXPECT_EQ(provenance.seed, 11u);
    EXPECT_EQ(provenance.codeRevision, "test");
    EXPECT_DOUBLE_EQ(provenance.figures.at("generations"), 40.0);
}

TEST_F(PointMassTraining, SameSeedGivesTheSamePolicyOnAnyNumberOfThreads) {
    EvolutionStrategies one = trainer(1);
    EvolutionStrategies many = trainer(5);
    EvolutionStrategies again = trainer(5);
    EvolutionStrategies other = trainer(5, 12);
    for (auto* es : {&one, &many, &again, &other}) es->train(6);
    const auto params = one.policy().network().parameters();
    EXPECT_EQ(params, many.policy().network().parameters());
    EXPECT_EQ(params, again.policy().network().parameters());
    // Seed 12 changes the starting weights as well as the config's seed.
    EXPECT_NE(params, other.policy().network().parameters());
    // Guards the equalities above: they would also hold if training changed nothing.
    EXPECT_NE(params, initial().network().parameters());
}

TEST_F(PointMassTraining, ResumingFromACheckpointContinuesExactly) {
    storage_test::TempFolder dir;
    EvolutionStrategies straight = trainer(3);
    straight.train(6);

    EsConfig c = config(3);
    // With an interval of 3, the three generations trained below end just when the checkpoint is
    // due.
    c.checkpointEvery = 3;
    c.checkpointPath = dir / "es.json";
    EvolutionStrategies first(c, initial(), [] { return std::make_unique<PointMassTask>(); });
    first.train(3);
    // Starts from generation 0 with another thread count and no checkpoint settings, so the load
    // must accept those differences and bring back the progress itself.
    EvolutionStrategies resumed = trainer(2);
    resumed.loadCheckpoint(dir / "es.json");
    EXPECT_EQ(resumed.generation(), 3);
    resumed.train(3);
    EXPECT_EQ(resumed.policy().network().parameters(), straight.policy().network().parameters());
    // The count must include the episodes from before the checkpoint: 6 x 33 x 3 = 594, not just
    // the 297 run since.
    EXPECT_EQ(resumed.episodesRun(), straight.episodesRun());

    // A checkpoint from seed 11 must not continue under seed 12; a missing file raises the same
    // type of error.
    EvolutionStrategies otherSeed = trainer(1, 12);
    EXPECT_THROW(otherSeed.loadCheckpoint(dir / "es.json"), std::runtime_error);
    EXPECT_THROW(otherSeed.loadCheckpoint(dir / "missing.json"), std::runtime_error);
}

TEST_F(PointMassTraining, AnEnvironmentFailureStopsTheGeneration) {
    struct Failing : engine::TrainingEnvironment {
        engine::EpisodeResult runEpisode(const engine::PolicyModel&, uint64_t) override {
            throw std::runtime_error("track missing");
        }
    };
    // Four threads are configured, so an exception from an episode has to reach the caller of
    // runGeneration wherever it was thrown.
    EvolutionStrategies es(config(4), initial(), [] { return std::make_unique<Failing>(); });
    const auto params = es.policy().network().parameters();
    EXPECT_THROW(es.runGeneration(), std::runtime_error);
    // A failed generation must leave both the counter and the policy as they were, with no partial
    // update.
    EXPECT_EQ(es.generation(), 0);
    EXPECT_EQ(es.policy().network().parameters(), params);
}

}  // namespace
