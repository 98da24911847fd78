// Frames per second of a race on Northern Hills at 1280x720 as the player sees it: the track
// scene, six cars driving the ideal line with their per-frame visuals, and the race camera
// following the last of them, which drifts and boosts beside another drifting car (smoke and
// flames near the camera, where they are drawn). On whatever GL the display offers
// (Mesa's llvmpipe under Xvfb with LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/BezierCurve.h"
#include "core/BezierSpline.h"
#include "core/GameBoot.h"
#include "core/IMapController.h"
#include "core/RaceControllerHooks.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/gl/SdlWindow.h"
#include "tests/support/StandInCar.h"
#include "vehicles/MainCameraControl.h"

namespace {

constexpr float kSpeed = 25.0f;        // m/s along the line
constexpr float kGap = 9.0f;           // metres between cars
constexpr float kFrameSeconds = 0.02f;  // the headless frame the engine steps

// The race the cars' effects ask for (participant, race, controller, scene builder, camera);
// nothing in it acts.
class IdleRaceController : public RaceControllerHooks {
public:
    void ActivateItem(RaceParticipant&) override {}
    void AgressiveBoostingAsPlayer() override {}
    void SetPostProcessingBoostEffect(bool) override {}
};
class IdleMapController : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant&, int32_t) override {}
    void RaceParticipantInWater(RaceParticipant&, const glm::vec3&, const glm::quat&, float) override {}
};

// The ideal line as a polyline with its running length, to drive the cars along.
struct Lap {
    std::vector<glm::vec3> points;
    std::vector<float> distance;  // metres from the start to each point

    glm::vec3 at(float s, glm::vec3& direction) const {
        const float length = distance.back();
        s = std::fmod(s, length);
        if (s < 0.0f) s += length;
        size_t i = 1;
        while (i + 1 < distance.size() && distance[i] < s) ++i;
        const float t = (s - distance[i - 1]) / std::max(distance[i] - distance[i - 1], 1e-3f);
        direction = engine::math::normalizedOrZero(points[i] - points[i - 1]);
        return glm::mix(points[i - 1], points[i], t);
    }
};

Lap hillsLap() {
    const auto line = BezierCurve::GenerateFromFile("Maps/Alpha_Map_005/BezierCurve_Direction_0_Option_0",
                                                    glm::vec3(0.0f), 10, 2, false);
    Lap lap;
    for (const auto& spline : line->Splines())
        for (int k = 0; k < 8; ++k) lap.points.push_back(BezierSpline::GetPointAtInterpolationValue(k / 8.0f, *spline));
    lap.points.push_back(lap.points.front());
    lap.distance.push_back(0.0f);
    for (size_t i = 1; i < lap.points.size(); ++i)
        lap.distance.push_back(lap.distance.back() + glm::distance(lap.points[i], lap.points[i - 1]));
    return lap;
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
    engine::GlRenderer renderer(*window);
    renderer.setTargetFrameRate(0);
    auto engine = std::make_unique<engine::Engine>();
    engine->addSystem(renderer);
    auto physics = std::make_unique<engine::PhysicsWorld>(*engine);
    game::registerGameContent();
    engine->scenes().load("Alpha_Map_005");
    const Lap lap = hillsLap();

    IdleRaceController controller;
    std::vector<GameParticipant> field;
    for (int i = 0; i < 6; ++i)
        field.emplace_back(i + 1, "Driver", i == 0 ? RaceParticipantPurpose::PLAYER_SINGLE : RaceParticipantPurpose::ENEMY_SINGLE_KI,
                           AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, i);
    const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 3, GameMode::VERSUS, RaceDirection::NORMAL,
                                    AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
    auto race = SingleplayerRace::GenerateFromRaceBuildInformation(&controller, info, field);
    engine->find(IMapController::kObjectName)->addComponent<IdleMapController>();

    const glm::u8vec4 paints[] = {{220, 20, 20, 255}, {20, 60, 220, 255}, {240, 200, 20, 255},
                                  {30, 160, 40, 255}, {240, 240, 240, 255}, {30, 30, 30, 255}};
    std::vector<testsupport::StandInCar*> cars;
    for (int i = 0; i < 6; ++i) {
        glm::vec3 direction;
        const glm::vec3 p = lap.at(-kGap * i, direction);
        cars.push_back(&testsupport::spawnStandInCar(p, engine::math::lookRotation(direction), paints[i]));
        cars.back()->raceParticipant = race->Participants()[i].get();
    }
    // The player starts last, so the whole field is in view ahead.
    auto* camera = engine->find(MainCameraControl::kObjectName)->getComponent<MainCameraControl>();
    camera->SetTarget(&cars.back()->object());
    engine->runFrame();  // the cars start
    camera->cameraMode = MainCameraControl::CameraMode::FOLLOW_TARGET_SMOOTH;

    float travelled = 0.0f;
    const auto drive = [&] {
        travelled += kSpeed * kFrameSeconds;
        for (size_t i = 0; i < cars.size(); ++i) {
            glm::vec3 direction;
            const glm::vec3 p = lap.at(travelled - kGap * static_cast<float>(i), direction);
            cars[i]->place(p, engine::math::lookRotation(direction), direction * kSpeed);
            // The player and the car ahead of it drift, the player boosts: the smoke near the camera.
            cars[i]->physicsState.drifting = i >= 4;
            cars[i]->physicsState.hasBoostActive = i == 5;
        }
    };
    for (int i = 0; i < 60; ++i) {  // uploads done, smoke built up, camera settled
        drive();
        engine->runFrame();
    }
    for (auto _ : state) {
        drive();
        engine->runFrame();
    }
    // Swap waits for the frame, so the wall-clock rate is the frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.drawCalls();
    state.counters["particles"] = renderer.lastFrame().particleCount;
    state.SetLabel(window->glDescription());
    // TILTRALLY_BENCH_SHOT=file.png keeps the last picture, to see what was measured.
    if (const char* shot = std::getenv("TILTRALLY_BENCH_SHOT")) {
        renderer.requestCapture();
        engine->runFrame();
        if (auto picture = renderer.takeCapture()) picture->writePng(shot);
    }
    for (auto* car : cars) car->raceParticipant = nullptr;  // the race goes before its cars
    engine.reset();  // the scene's bodies go before their world
    physics.reset();
}
BENCHMARK(BM_RaceOnHillsGl)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

}  // namespace
