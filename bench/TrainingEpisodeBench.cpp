// Training throughput on Northern Hills: one training episode (a fresh world, thirty crossings
// with the committed MainKiMap005Dir0 policy) per iteration, then the same episodes spread over
// worker threads as the trainer runs them. Figures: episodes per second per core, and the
// speed-up over one thread (goal on 15 threads: at least 10x).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/ml/PolicyFile.h"
#include "engine/ml/trainer/EvolutionStrategies.h"
#include "train/TrackEpisodes.h"

namespace {

train::EpisodeSetup hillsSetup() {
    train::EpisodeSetup setup;
    setup.tracks = {{AvailableMaps::Hills, RaceDirection::NORMAL}};
    setup.levels = {AvailableKis::HARD};
    setup.rule.goalCrossings = 30;
    return setup;
}

void BM_TrainingEpisodeHills(benchmark::State& state) {
    game::registerGameContent();
    engine::Log::setEnabled(false);
    const auto policy = engine::PolicyFile::loadResource("ML-KI/Brains/MainKiMap005Dir0");
    const train::EpisodeSetup setup = hillsSetup();
    uint64_t seed = 1;
    int64_t steps = 0;
    for (auto _ : state) {
        const train::TrackEpisodeResult r = train::RunTrackEpisode(setup, *policy, seed++);
        steps += r.fixedSteps;
        benchmark::DoNotOptimize(r.reward);
    }
    state.counters["episodes/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["steps/episode"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TrainingEpisodeHills)->Unit(benchmark::kMillisecond)->UseRealTime();

// 60 episodes per iteration on `threads` workers, as the trainer's evaluation runs them.
void BM_TrainingEpisodesParallel(benchmark::State& state) {
    game::registerGameContent();
    engine::Log::setEnabled(false);
    const auto policy = engine::PolicyFile::loadResource("ML-KI/Brains/MainKiMap005Dir0");
    const train::EpisodeSetup setup = hillsSetup();
    engine::EsConfig config;
    config.threads = static_cast<int>(state.range(0));
    engine::EvolutionStrategies trainer(config, *policy,
                                        [setup] { return std::make_unique<train::TrackTrainingEnvironment>(setup); });
    constexpr int kEpisodes = 60;
    uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(trainer.evaluate(*policy, seed++, kEpisodes));
    state.counters["episodes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kEpisodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrainingEpisodesParallel)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
