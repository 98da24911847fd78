// The cost of a real race, headless, as `tiltrally --headless --race versus --track Hills
// --autopilot` runs it: the Northern Hills scene from the committed assets, every car the race
// assembles (the player's on the line-following phone, the opponents on their own drivers), the
// whole frame loop with the null renderer and sound. Reports CPU per car per simulated second
// (the figure set against other racing simulators) and simulated frames per wall second.
// Arg: simulated seconds after the countdown.
#include <benchmark/benchmark.h>

#include <memory>

#include "ProcessCpuTime.h"
#include "QuickRace.h"
#include "core/GameBoot.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsRayCaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSystem.h"
#include "testbench/LineFollowingPhone.h"

namespace {

void BM_WholeRaceOnHills(benchmark::State& state) {
    const int steps = static_cast<int>(state.range(0)) * 50;
    double cpu = 0.0, simulated = 0.0;
    int cars = 0;
    for (auto _ : state) {
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 1;
        auto audio = engine::AudioSystem::create(true);
        engine::AgentRuntime agents;
        engine::UiSystem ui;
        engine::Input input(std::make_unique<LineFollowingPhone>());
        engine::NullRenderer renderer;
        engine::Engine engine(options);
        engine.addSystem(input);
        engine.addSystem(renderer);
        engine.addSystem(*audio);
        engine.addSystem(agents);
        engine.addSystem(ui);
        engine::PhysicsWorld physics(engine);
        engine::PhysicsRayCaster agentRays;  // the agents' ray sensors, as in the game
        agents.setRayCaster(&agentRays);
        renderer.setDrawsFrames(false);  // as the headless game runs
        ui.setBuildsDrawList(false);
        game::registerGameContent();
        engine.scenes().load(game::kBootScene);
        QuickRaceOptions race;
        race.laps = 3;
        if (!startQuickRace(engine, race)) {
            state.SkipWithError("the quick race did not start");
            return;
        }
        // Loading and the countdown are not the race.
        for (int i = 0; i < 50 * 6; ++i) engine.runFrame();
        const double start = processCpuSeconds();
        for (int i = 0; i < steps; ++i) engine.runFrame();
        cpu += processCpuSeconds() - start;
        simulated += steps * 0.02;
        auto* controller = engine.findComponent<RaceController>();
        const Race* current = controller ? controller->GetCurrentRace() : nullptr;
        cars = 0;
        if (current)
            for (const auto& participant : current->Participants()) cars += participant->vehicle ? 1 : 0;
    }
    state.counters["cars"] = cars;
    state.counters["cpu_ms_per_car_per_sim_s"] = cars > 0 ? 1e3 * cpu / simulated / cars : 0.0;
    state.counters["sim_frames_per_s"] = cpu > 0 ? simulated * 50.0 / cpu : 0.0;
    state.counters["x_real_time"] = cpu > 0 ? simulated / cpu : 0.0;
}
BENCHMARK(BM_WholeRaceOnHills)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
