// Policy inference and training throughput: one decision of the opponents' 8-input network
// (goal: well under 2 microseconds), a fixed step serving six such agents in a scene of 1000
// objects, and evolution-strategies episodes per second on every core (the point-mass task).
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/ml/Agent.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/ml/PolicyModel.h"
#include "engine/ml/trainer/EvolutionStrategies.h"
#include "engine/ml/trainer/PointMassTask.h"

namespace {

// The fixed seed gives the network the same weights in every run, so figures can be compared
// between runs. Both hidden layers get the width passed in.
engine::PolicyModel opponentPolicy(int hidden) {
    engine::Random random(3);
    return engine::PolicyModel::createRandom(8, {hidden, hidden}, engine::Activation::Tanh,
                                             engine::ActionShape{{3, 3, 2}, 0}, random);
}

void BM_PolicyDecision(benchmark::State& state) {
    const engine::PolicyModel policy = opponentPolicy(static_cast<int>(state.range(0)));
    // Workspace and action buffers live outside the loop, so any storage they hold carries over
    // from one decision to the next.
    engine::MlpWorkspace workspace;
    engine::ActionBuffers actions;
    float observations[8] = {0.4f, 0.9f, -0.1f, 0.05f, 0.1f, -0.2f, 0.3f, 0.0f};
    for (auto _ : state) {
        policy.decide(observations, actions, workspace);
        benchmark::DoNotOptimize(actions.discrete.data());
        observations[0] = -observations[0];  // keep the input changing
    }
}
BENCHMARK(BM_PolicyDecision)->ArgName("hidden")->Arg(16)->Arg(32)->Arg(64);

class Driver : public engine::Agent {
public:
    void collectObservations(engine::VectorSensor& sensor) override {
        // Gives -0.3, -0.2 and so on up to 0.4: eight values, to match the eight inputs of
        // opponentPolicy().
        for (int i = 0; i < 8; ++i) sensor.addObservation(0.1f * static_cast<float>(i) - 0.3f);
    }
    // Shifts the first branch's choices 0, 1, 2 to -1, 0, 1.
    void onActionReceived(const engine::ActionBuffers& actions) override { steering_ = actions.discrete[0] - 1; }

private:
    int steering_ = 0;
};

class Idle : public engine::Component {
    void onFixedStep() override {}
};

void BM_SixAgentsOneStep(benchmark::State& state) {
    // Declared before the engine and therefore destroyed after it, since the engine is handed a
    // reference to it.
    engine::AgentRuntime runtime;
    engine::Engine engine;
    engine.addSystem(runtime);
    auto model = std::make_shared<engine::PolicyModel>(opponentPolicy(32));
    // 994 idle objects and the six agents make up the 1000. All six agents share one model.
    for (int i = 0; i < 994; ++i) engine.createObject("scenery").addComponent<Idle>();
    for (int i = 0; i < 6; ++i) {
        auto& agent = engine.createObject("opponent").addComponent<Driver>();
        // A decision on every fixed step; the factor of 6 in the item count below relies on it.
        agent.setDecisionPeriod(1);
        agent.setModel("AgentV8", model);
    }
    // One frame runs untimed, so first-frame work stays out of the figure.
    engine.runFrame();
    for (auto _ : state) engine.runFrame();  // one frame = one fixed step = six decisions
    state.SetItemsProcessed(state.iterations() * 6);
}
BENCHMARK(BM_SixAgentsOneStep);

void BM_TrainerEpisodesAllCores(benchmark::State& state) {
    engine::EsConfig config;
    config.pairsPerGeneration = 64;
    config.episodesPerCandidate = 4;
    // Zero fixes no thread count here, so the count really used is reported as a counter at the
    // end.
    config.threads = 0;
    engine::Random random(1);
    engine::EvolutionStrategies es(config,
                                   engine::PolicyModel::createRandom(engine::PointMassTask::kObservations, {32, 32},
                                                                     engine::Activation::Tanh,
                                                                     engine::PointMassTask::actionShape(), random),
                                   [] { return std::make_unique<engine::PointMassTask>(); });
    // Episodes are counted as a difference, so any run before the loop would not inflate the rate.
    const int64_t start = es.episodesRun();
    for (auto _ : state) es.runGeneration();
    state.counters["episodes/s"] =
        benchmark::Counter(static_cast<double>(es.episodesRun() - start), benchmark::Counter::kIsRate);
    state.counters["threads"] = es.threadCount();
}
// Wall-clock time is needed because the episodes run on several threads; the CPU time of the
// calling thread alone would misstate the rate.
BENCHMARK(BM_TrainerEpisodesAllCores)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
