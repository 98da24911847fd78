#include "testbench/LearningAgentScenes.h"

#include <algorithm>
#include <memory>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/BezierCurve.h"
#include "core/MapDatabase.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/ColliderBridgeToKI.h"
#include "prototypes/EnemyKiV7.h"
#include "prototypes/KIWatcher.h"
#include "prototypes/LapTimeCollector.h"
#include "prototypes/ManualInputKI.h"
#include "prototypes/VehicleGeneratorKI.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "opponents/KiController.h"
#include "opponents/MainKiInference.h"
#include "vehicles/VehicleSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "opponents/KIUtils.h"
#include "prototypes/KICameraCoordinator.h"
#include "prototypes/KISpawnerLostKi.h"
#include "testbench/LostKiScene.h"
#include "scenes/TrackEnvironment.h"
#include "testbench/DevRaceOptions.h"
#include "vehicles/CameraRig.h"
#include "vehicles/MainCameraControl.h"

namespace testbench {
namespace {

// The track's ground and look without a race, and the follow camera "MainCamera".
void buildTrack(engine::Scene& scene, AvailableMaps map) {
    const std::string& name = MapDatabase::GetSceneName(map);
    engine::Resources::instantiate("Maps/" + name + "/Track");
    TrackEnvironment::load(name).apply();
    engine::SceneObject& camera = scene.createObject(MainCameraControl::kObjectName);
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 30.0f, -40.0f});
    CameraRig::Build(camera);
}

// The start pose of the grid of `map`: StartPosition_<n>, or the origin facing +z.
std::pair<glm::vec3, glm::quat> startPose(engine::Engine& world, int n) {
    engine::SceneObject* starts = world.findIncludingInactive("StartPositions");
    engine::SceneObject* start = starts ? starts->findChild("StartPosition_" + std::to_string(n)) : nullptr;
    if (!start) return {glm::vec3(0.0f, 1.0f, 0.0f), glm::quat(1, 0, 0, 0)};
    return {start->transform().position(), start->transform().rotation()};
}

void follow(engine::Engine& world, engine::SceneObject& car) {
    if (engine::SceneObject* holder = world.find(MainCameraControl::kObjectName))
        if (auto* camera = holder->getComponent<MainCameraControl>()) {
            camera->SetTarget(&car);
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
}

// The bare test car of `VehicleGeneratorKI` at the grid's first start position. The generator
// builds it unrotated; the scenes turn it onto the start's heading before its first step.
EnemyControlKi* bareCarAtStart(engine::Engine& world, const glm::vec3& at, const glm::quat& rotation) {
    engine::SceneObject& holder = world.createObject("VehicleGeneratorKI");
    holder.transform().setPosition(at);
    EnemyControlKi* car = holder.addComponent<VehicleGeneratorKI>().Generate();
    car->transform().setRotation(rotation);
    follow(world, car->object());
    return car;
}

// The V7 car of the test scenes: the bare car at the track's first start position with the V7
// agent (a decision every 5 steps), the body's contacts relayed to it, and the track's ideal line.
class V7Setup : public engine::Component {
public:
    AvailableMaps map = AvailableMaps::Hills;
    bool watch = false;  // a stall watcher on the car too

    void onStart() override {
        const std::string& name = MapDatabase::GetSceneName(map);
        line_ = BezierCurve::GenerateFromFile("Maps/" + name + "/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f), 10, 2,
                                              false);
        const auto [at, rotation] = startPose(engine(), 0);
        EnemyControlKi* car = bareCarAtStart(engine(), at, rotation);
        // The agent drives; the generator's keyboard input would fight it every frame.
        if (auto* keys = car->object().getComponent<ManualInputKI>()) keys->setEnabled(false);
        auto& agent = engine().createObject("EnemyKiV7").addComponent<EnemyKiV7>();
        agent._enemyControlKi = car;
        agent.startPosition = at;
        agent.startRotation = rotation;
        agent.BezierCurve = line_.get();
        agent.setDecisionPeriod(5);
        engine::SceneObject* physics = car->object().findChild("PhysicsModel");
        (physics ? *physics : car->object()).addComponent<ColliderBridgeToKI>().Initialize(&agent);
        if (watch) {
            auto& watcher = car->object().addComponent<KIWatcher>();
            watcher.Init(car, line_.get());
            watcher.StartWatching();
        }
    }

private:
    std::unique_ptr<BezierCurve> line_;
};

// Race opponents on the grid, one per start position up to the collector's `carsPerTrack`, each
// lap they drive handed to the collector in seconds of game time.
class LapTimeSetup : public engine::Component {
public:
    AvailableMaps map = AvailableMaps::Hills;
    engine::ComponentRef<LapTimeCollector> collector;

    void onStart() override {
        LapTimeCollector* times = collector.get();
        if (!times) return;
        routes_ = std::make_shared<const RouteOptions>(KIUtils::LoadKiCheckpoints(map, 0));
        if (routes_->empty()) {
            engine::Log::error("LapTimeCollector scene: {} has no route option; no opponent is spawned", enumName(map));
            return;
        }
        const RouteOption& option = routes_->front();
        const auto brain = KIUtils::GetMainKiBrain(map, 0);
        for (int n = 0; n < std::max(times->carsPerTrack, 0); ++n) {
            const auto [at, rotation] = startPose(engine(), n);
            auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
                VehicleDatabase::AvailableVehicles::CompactRallyCar, at, rotation,
                RaceParticipant::Purpose::ENEMY_SINGLE_KI, AvailabeMaterials::BLUE, false, AvailableKis::HARD, map));
            engine::SceneObject* wrapper = car && car->kiSystem ? car->kiSystem->findChild("AV8_ML-Wrapper") : nullptr;
            auto* agent = wrapper ? wrapper->getComponent<MainKiInference>() : nullptr;
            auto* supervisor = car && car->kiSystem ? car->kiSystem->getComponent<KiController>() : nullptr;
            if (!agent || !supervisor) continue;
            car->SetMode(VehicleMode::RACING);
            supervisor->SetKiCheckpointOptions(routes_);
            supervisor->Init(map, RaceDirection::NORMAL, 0, car->vehicleModel);
            agent->Init(brain, routes_, 0, KIUtils::GetNextCheckpointIndex(option, nearestCheckpoint(option, at)));
            // The supervisor takes the agent's lap callback; the laps are read from the agent instead.
            laps_.push_back({engine::ComponentRef<MainKiInference>(agent), 0, 0.0});
            if (n == 0) follow(engine(), car->object());
        }
        engine::Log::info("LapTimeCollector scene: {} opponents lap {}", laps_.size(), enumName(map));
    }

    void onFixedStep() override {
        LapTimeCollector* times = collector.get();
        for (Lapper& l : laps_) {
            const MainKiInference* agent = l.agent.get();
            if (!agent || !times || agent->CurrentLapBasedOnCheckpointIterations() == l.laps) continue;
            l.laps = agent->CurrentLapBasedOnCheckpointIterations();
            const double now = engine().time().fixedTime;
            // The grid lies behind the start line: the first crossing starts the first lap.
            if (l.laps > 1) times->saveLapTime(static_cast<float>(now - l.since));
            l.since = now;
        }
    }

private:
    static int nearestCheckpoint(const RouteOption& option, const glm::vec3& at) {
        int best = 0;
        for (size_t i = 1; i < option.size(); ++i)
            if (glm::distance(option[i].position, at) < glm::distance(option[static_cast<size_t>(best)].position, at))
                best = static_cast<int>(i);
        return best;
    }

    struct Lapper {
        engine::ComponentRef<MainKiInference> agent;
        int32_t laps = 0;
        double since = 0.0;  // game seconds when its running lap began
    };
    SharedRouteOptions routes_;
    std::vector<Lapper> laps_;
};

// The track of --track with its grid; the race sensors answer a race and these scenes have none.
AvailableMaps trackWithGrid(engine::Scene& scene) {
    const AvailableMaps map = DevRaceOptions::track.value_or(AvailableMaps::Hills);
    buildTrack(scene, map);
    engine::SceneObject& grid = engine::Resources::instantiate("Maps/" + MapDatabase::GetSceneName(map) +
                                                               "/CheckpointsAndStartpositions_Direction0");
    if (engine::SceneObject* sensors = grid.findChild("Checkpoints")) sensors->destroy();
    return map;
}

void v7Scene(engine::Scene& scene, bool watch) {
    const AvailableMaps map = trackWithGrid(scene);
    auto& setup = scene.createObject("V7Setup").addComponent<V7Setup>();
    setup.map = map;
    setup.watch = watch;
}

}  // namespace

const std::vector<std::pair<std::string, SceneRecipe>>& learningAgentScenes() {
    static const std::vector<std::pair<std::string, SceneRecipe>> list = {
        {"Test-KISpawnerLostKi",
         [](engine::Scene& scene) {
             const AvailableMaps map = DevRaceOptions::track.value_or(AvailableMaps::Hills);
             buildTrack(scene, map);
             LostKiScene::Build(scene, map, DevRaceOptions::direction.value_or(RaceDirection::NORMAL), KiMode::INFERENCE, true);
         }},
        {"Test-EnemyKiV7", [](engine::Scene& scene) { v7Scene(scene, false); }},
        {"Test-KIWatcher", [](engine::Scene& scene) { v7Scene(scene, true); }},
        // The bare car by keys (W/S throttle and brake, A/D steering), unrotated at the first start.
        {"Test-VehicleGeneratorKI",
         [](engine::Scene& scene) {
             trackWithGrid(scene);
             engine::SceneObject& generator = scene.createObject("VehicleGeneratorKI");
             generator.transform().setPosition(startPose(engine::Engine::current(), 0).first);
             EnemyControlKi* car = generator.addComponent<VehicleGeneratorKI>().Generate();
             follow(engine::Engine::current(), car->object());
         }},
        {"Test-LapTimeCollector",
         [](engine::Scene& scene) {
             const AvailableMaps map = trackWithGrid(scene);
             auto& collector = scene.createObject(enumName(map)).addComponent<LapTimeCollector>();
             auto& setup = scene.createObject("LapTimeSetup").addComponent<LapTimeSetup>();
             setup.map = map;
             setup.collector = engine::ComponentRef<LapTimeCollector>(&collector);
         }},
    };
    return list;
}

}  // namespace testbench
