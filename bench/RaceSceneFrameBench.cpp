// Frames per second of a race on Northern Hills at 1280x720 as the player sees it: the quick race
// the command line starts (`tiltrally --race versus --track Hills --autopilot --autopilot-items`),
// with every car the race assembles from the committed models (the player's on the line-following
// phone, which uses its items, the five opponents on their policies), their smoke, dust, boost
// flames and rocket trails, the race camera behind the player and the race interface, on whatever
// GL the display offers (Mesa's llvmpipe under Xvfb with LIBGL_ALWAYS_SOFTWARE=1). The line
// follower never drifts, so here the player also holds the drift through the bends: drift smoke
// right in front of the camera, the costliest smoke a race shows. The game advances 1/60 s per
// frame on the simulated clock, so every run draws the same frames; the rate includes the game's
// own work per frame (physics, drivers, interface), which is small beside the drawing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ProcessCpuTime.h"
#include "QuickRace.h"
#include "core/GameBoot.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/PhysicsRayCaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/SdlWindow.h"
#include "engine/ui/UiSystem.h"
#include "testbench/LineFollowingPhone.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;  // game time per drawn frame
// Loading and the first uploads; measuring begins in the countdown, with the whole field in view
// on the grid, and runs through the start, the player's rocket and boost and two drifts.
constexpr double kWarmUpSeconds = 3.0;
constexpr int kMeasuredFrames = 2400;  // 40 s of the race
constexpr int kWindowFrames = 60;      // one second of frames, for the slowest stretch
constexpr int kShotDriftFrames = 45;   // the picture: this far into a drift, the smoke has built up

// The line-following phone with a second finger on the left half (both halves held: a drift)
// while the phone leans into a bend.
class DriftingLineFollower : public engine::InputSource {
public:
    void poll(engine::Engine& engine, engine::InputState& state) override {
        follower_.poll(engine, state);
        const float lean = std::fabs(state.accelerationX());
        const glm::vec2 at(static_cast<float>(state.screenWidth()) * 0.2f, static_cast<float>(state.screenHeight()) * 0.5f);
        const bool hold = drifting_ ? lean > kLetGo_g : lean > kHold_g;
        if (hold && !drifting_) state.touchDown(kFinger, at);
        if (!hold && drifting_) state.touchUp(kFinger, at);
        drifting_ = hold;
    }

private:
    static constexpr int kFinger = 1;  // the follower's throttle finger is 0
    static constexpr float kHold_g = 0.12f;
    static constexpr float kLetGo_g = 0.05f;
    LineFollowingPhone follower_{true};
    bool drifting_ = false;
};

// The cars the race drives, each with its model's meshes; a car without a mesh of its own model
// (a box stand-in, a car left unassembled) does not count.
int realCarsOf(const Race& race) {
    int cars = 0;
    for (const auto& participant : race.Participants()) {
        auto* car = dynamic_cast<VehicleBaseControl*>(participant->vehicle.get());
        if (!car || !car->chassisGO) continue;
        bool modelMesh = false;
        for (auto* r : car->chassisGO->getComponentsInChildren<engine::MeshRenderer>(true))
            modelMesh = modelMesh || (r->mesh() && r->mesh()->name.starts_with("Vehicles/"));
        cars += modelMesh ? 1 : 0;
    }
    return cars;
}

void BM_RaceOnHillsGl(benchmark::State& state) {
    std::unique_ptr<engine::SdlWindow> window;
    try {
        engine::WindowSettings settings;
        settings.vSync = false;
        settings.resizable = false;
        window = std::make_unique<engine::SdlWindow>(settings);
    } catch (const engine::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    // Made before the engine so that they outlive what it holds, as the game does.
    engine::GlRenderer renderer(*window);
    renderer.setTargetFrameRate(0);
    auto audio = engine::AudioSystem::create(true);
    engine::AgentRuntime agents;
    engine::UiSystem ui;
    engine::Input input(std::make_unique<DriftingLineFollower>());
    engine::EngineOptions options;
    options.headless = true;  // the simulated clock: the same frames every run
    options.headlessFrameTime = kFrameSeconds;
    options.seed = 1;
    auto engine = std::make_unique<engine::Engine>(options);
    engine->addSystem(input);
    engine->addSystem(renderer);
    engine->addSystem(*audio);
    engine->addSystem(agents);
    engine->addSystem(ui);
    auto physics = std::make_unique<engine::PhysicsWorld>(*engine);
    engine::PhysicsRayCaster agentRays;
    agents.setRayCaster(&agentRays);
    game::registerGameContent();
    engine->scenes().load(game::kBootScene);
    QuickRaceOptions race;
    race.laps = 3;
    if (!startQuickRace(*engine, race)) {
        state.SkipWithError("the quick race did not start");
        return;
    }
    for (int i = 0; i < static_cast<int>(kWarmUpSeconds / kFrameSeconds); ++i) engine->runFrame();

    auto* controller = engine->findComponent<RaceController>();
    const Race* current = controller ? controller->GetCurrentRace() : nullptr;
    const int cars = current ? realCarsOf(*current) : 0;
    const RaceParticipant* player = current ? current->FindPlayer() : nullptr;
    auto* cameraObject = engine->find(MainCameraControl::kObjectName);
    auto* camera = cameraObject ? cameraObject->getComponent<MainCameraControl>() : nullptr;
    const bool cameraOnPlayer = player && player->vehicle && camera && camera->TargetVehicle() &&
                                camera->TargetVehicle() == dynamic_cast<Vehicle*>(player->vehicle.get());

    // TILTRALLY_BENCH_SHOT=file.png keeps a picture of what was measured: the player's drift, once
    // its smoke has built up (else the last frame).
    const char* shot = std::getenv("TILTRALLY_BENCH_SHOT");
    const auto* playerCar = player ? dynamic_cast<const VehicleBaseControl*>(player->vehicle.get()) : nullptr;
    int driftFrames = 0;
    bool shotTaken = false;
    const auto takeShot = [&] {
        if (auto picture = renderer.takeCapture()) {
            picture->writePng(shot);
            shotTaken = true;
        }
    };

    long particles = 0, framesWithParticles = 0, peakParticles = 0, driftSmokeFrames = 0;
    std::vector<double> frameSeconds;
    frameSeconds.reserve(kMeasuredFrames);
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine->runFrame();
        frameSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (shot && !shotTaken) {
            takeShot();
            driftFrames = playerCar && playerCar->physicsState.drifting ? driftFrames + 1 : 0;
            if (driftFrames == kShotDriftFrames) renderer.requestCapture();
        }
        const long n = renderer.lastFrame().particleCount;
        particles += n;
        framesWithParticles += n > 0 ? 1 : 0;
        peakParticles = std::max(peakParticles, n);
        driftSmokeFrames += playerCar && playerCar->particleIntensity_Drift > 0.5f ? 1 : 0;
    }
    const double cpu = processCpuSeconds() - cpuStart;
    // Swap waits for the frame, so the wall-clock rate is the frames per second.
    const auto frames = static_cast<double>(state.iterations());
    // The game's thread and the render threads together: steadier than the rate on a busy machine.
    state.counters["cpu_ms_per_frame"] = frames > 0 ? 1e3 * cpu / frames : 0.0;
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    double second = 0.0, slowest = 0.0;
    for (size_t i = 0; i < frameSeconds.size(); ++i) {
        second += frameSeconds[i];
        if (i >= kWindowFrames) second -= frameSeconds[i - kWindowFrames];
        if (i + 1 >= kWindowFrames) slowest = std::max(slowest, second);
    }
    state.counters["fps_slowest_second"] = slowest > 0.0 ? kWindowFrames / slowest : 0.0;
    state.counters["draws"] = renderer.drawCalls();
    state.counters["cars"] = cars;
    state.counters["particles"] = frames > 0 ? static_cast<double>(particles) / frames : 0.0;
    state.counters["particles_peak"] = static_cast<double>(peakParticles);
    state.counters["frames_with_particles"] = frames > 0 ? static_cast<double>(framesWithParticles) / frames : 0.0;
    state.counters["frames_with_drift_smoke"] = frames > 0 ? static_cast<double>(driftSmokeFrames) / frames : 0.0;
    state.SetLabel(window->glDescription());
    if (shot && !shotTaken) {
        renderer.requestCapture();
        engine->runFrame();
        takeShot();
    }
    // A figure of something else must not pass for this one.
    if (cars != 6)
        state.SkipWithError(("the race has " + std::to_string(cars) + " cars with their own models, not 6").c_str());
    else if (!cameraOnPlayer)
        state.SkipWithError("the race camera does not follow the player's car");
    else if (framesWithParticles == 0)
        state.SkipWithError("no smoke, dust or flames were drawn");
    else if (driftSmokeFrames == 0)
        state.SkipWithError("the player's car never smoked in a drift");
    engine.reset();  // the scene's bodies go before their world
    physics.reset();
}
// One run: each run loads the track afresh.
BENCHMARK(BM_RaceOnHillsGl)->Unit(benchmark::kMillisecond)->Iterations(kMeasuredFrames)->UseRealTime();

}  // namespace
