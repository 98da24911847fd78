// One decision of a race opponent as the race makes it: the eight observations from its route,
// the committed policy's inference and the action with its route progress (goal: under 2 us).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ml/PolicyModel.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KIUtils.h"
#include "opponents/MainKiInference.h"

namespace {

class BenchAgent : public MainKiInference {
public:
    using MainKiInference::MainKiInference;
    void Ready() { _episodeBeginCompleted = true; }
};

void BM_OpponentDecision(benchmark::State& state) {
    engine::Engine engine;
    MainKiSpecs specs;
    specs.distanceBetweenCheckpoints = 14.0f;
    auto& agent = engine.createObject("AV8_ML-Wrapper").addComponent<BenchAgent>(specs);
    auto& car = engine.createObject("car").addComponent<EnemyControlKi>();
    car.setEnabled(false);
    car.mode = VehicleMode::RACING;
    agent.enemyControlKi = &car;
    // A ring of 112 checkpoints, Northern Hills' count, 14 m apart.
    auto routes = std::make_shared<RouteOptions>(1);
    for (int i = 0; i < 112; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 112.0f;
        (*routes)[0].emplace_back(glm::vec3(250 * std::cos(a), 0, 250 * std::sin(a)),
                                  glm::vec3(-std::sin(a), 0, std::cos(a)), false, true, false, i == 0, i);
    }
    const auto model = KIUtils::GetMainKiBrain(AvailableMaps::Hills, 0);
    agent.Init(model, routes, 0, 0);
    agent.Ready();
    engine::MlpWorkspace workspace;
    engine::ActionBuffers actions;
    float a = 0.0f;
    for (auto _ : state) {
        // The car moves round the ring so the route progress runs now and then.
        a += 0.002f;
        agent.object().transform().setPosition({250 * std::cos(a), 0.5f, 250 * std::sin(a)});
        const auto observations = agent.ComputeObservations();
        model->decide(observations, actions, workspace);
        agent.onActionReceived(actions);
        benchmark::DoNotOptimize(agent.horizontalInput);
    }
}
BENCHMARK(BM_OpponentDecision);

}  // namespace
