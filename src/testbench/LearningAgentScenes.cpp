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
#include "vehicles/VehicleSpawner.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "opponents/KIUtils.h"
#include "prototypes/KICameraCoordinator.h"
#include "prototypes/KISpawnerLostKi.h"
#include "scenes/TrackEnvironment.h"
#include "testbench/DevRaceOptions.h"
#include "vehicles/CameraRig.h"
#include "vehicles/MainCameraControl.h"

namespace testbench {
namespace {

// Every how many route checkpoints a start transform is put down, and how far beside the road.
constexpr size_t kStartEvery = 9;
constexpr float kStartBesideRoad_m = 7.0f;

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

// Start transforms beside the road along option 0: alternately left and right of every ninth
// checkpoint, 1 m above it, so the lost cars drop onto the verge facing any way.
std::vector<engine::ObjectRef> startsBesideRoad(engine::Scene& scene, const RouteOptions& routes) {
    std::vector<engine::ObjectRef> starts;
    if (routes.empty()) return starts;
    engine::SceneObject& holder = scene.createObject("LostKiStartPositions");
    const RouteOption& option = routes.front();
    for (size_t i = 0; i < option.size(); i += kStartEvery) {
        const KiCheckpoint& c = option[i];
        glm::vec3 side(-c.normal.z, 0.0f, c.normal.x);
        if (glm::length(side) < 1e-4f) continue;
        side = glm::normalize(side) * ((i / kStartEvery) % 2 == 0 ? kStartBesideRoad_m : -kStartBesideRoad_m);
        engine::SceneObject& start = scene.createObject("LostKiStart_" + std::to_string(starts.size()));
        start.setParent(&holder, false);
        start.transform().setPosition(c.position + side + glm::vec3(0.0f, 1.0f, 0.0f));
        starts.push_back(start.ref());
    }
    return starts;
}

// Top views over the track's checkpoints: the whole route, then its two halves.
std::vector<engine::ObjectRef> topViews(engine::Scene& scene, const RouteOptions& routes) {
    std::vector<engine::ObjectRef> views;
    if (routes.empty() || routes.front().empty()) return views;
    const RouteOption& option = routes.front();
    const auto viewOver = [&](size_t from, size_t to, const std::string& name) {
        glm::vec3 low(1e9f), high(-1e9f);
        for (size_t i = from; i < to; ++i) {
            low = glm::min(low, option[i].position);
            high = glm::max(high, option[i].position);
        }
        const glm::vec3 centre = (low + high) * 0.5f;
        const float extent = std::max(high.x - low.x, high.z - low.z);
        engine::SceneObject& view = scene.createObject(name);
        view.transform().setPosition(centre + glm::vec3(0.0f, extent * 0.95f + 40.0f, 0.0f));
        view.transform().setRotation(glm::quat(glm::vec3(glm::radians(90.0f), 0.0f, 0.0f)));
        auto& camera = view.addComponent<engine::Camera>();
        camera.depth = 1;  // over the follow camera while shown
        camera.farClip = 4000.0f;
        camera.fieldOfView = 60.0f;
        views.push_back(view.ref());
    };
    viewOver(0, option.size(), "TopView_All");
    viewOver(0, option.size() / 2, "TopView_FirstHalf");
    viewOver(option.size() / 2, option.size(), "TopView_SecondHalf");
    return views;
}

// The V7 car of the test scenes: a bare opponent car at the track's first start position with the
// V7 agent (a decision every 5 steps), the body's contacts relayed to it, and the track's ideal line.
class V7Setup : public engine::Component {
public:
    AvailableMaps map = AvailableMaps::Hills;
    bool watch = false;  // a stall watcher on the car too

    void onStart() override {
        const std::string& name = MapDatabase::GetSceneName(map);
        line_ = BezierCurve::GenerateFromFile("Maps/" + name + "/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f), 10, 2,
                                              false);
        engine::SceneObject* starts = engine().findIncludingInactive("StartPositions");
        engine::SceneObject* start = starts ? starts->findChild("StartPosition_0") : nullptr;
        const glm::vec3 at = start ? start->transform().position() : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::quat rotation = start ? start->transform().rotation() : glm::quat(1, 0, 0, 0);
        auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            VehicleDatabase::AvailableVehicles::CompactRallyCar, at, rotation, RaceParticipant::Purpose::ENEMY_MULTI_KI,
            AvailabeMaterials::BLUE, false, AvailableKis::NOT_SELECTED, map));
        if (car == nullptr) return;
        car->SetMode(VehicleMode::RACING);
        auto& agent = engine().createObject("EnemyKiV7").addComponent<EnemyKiV7>();
        agent._enemyControlKi = car;
        agent.startPosition = at;
        agent.startRotation = rotation;
        agent.BezierCurve = line_.get();
        agent.setDecisionPeriod(5);
        engine::SceneObject& body = car->rigidbody ? car->rigidbody->object() : car->object();
        body.addComponent<ColliderBridgeToKI>().Initialize(&agent);
        if (watch) {
            auto& watcher = car->object().addComponent<KIWatcher>();
            watcher.Init(car, line_.get());
            watcher.StartWatching();
        }
        if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
            if (auto* camera = holder->getComponent<MainCameraControl>()) {
                camera->SetTarget(&car->object());
                camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
            }
    }

private:
    std::unique_ptr<BezierCurve> line_;
};

void v7Scene(engine::Scene& scene, bool watch) {
    const AvailableMaps map = DevRaceOptions::track.value_or(AvailableMaps::Hills);
    buildTrack(scene, map);
    engine::SceneObject& grid = engine::Resources::instantiate("Maps/" + MapDatabase::GetSceneName(map) +
                                                               "/CheckpointsAndStartpositions_Direction0");
    // The sensors answer a race; these scenes have none.
    if (engine::SceneObject* sensors = grid.findChild("Checkpoints")) sensors->destroy();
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
             const RaceDirection direction = DevRaceOptions::direction.value_or(RaceDirection::NORMAL);
             buildTrack(scene, map);
             const RouteOptions routes = KIUtils::LoadKiCheckpoints(map, direction == RaceDirection::REVERSED ? 1 : 0);
             auto& spawner = scene.createObject("KISpawnerLostKi").addComponent<KISpawnerLostKi>();
             spawner.map = map;
             spawner.direction = direction;
             spawner.startPositions = startsBesideRoad(scene, routes);
             // Only the track's own ground and walls block the agents' sight, never the cars.
             spawner.layerMask = engine::Layers::mask({"Default", "DriveableGround", "WallPhysical", "Wall"});
             scene.createObject("KICameraCoordinator").addComponent<KICameraCoordinator>().topViews =
                 topViews(scene, routes);
         }},
        {"Test-EnemyKiV7", [](engine::Scene& scene) { v7Scene(scene, false); }},
        {"Test-KIWatcher", [](engine::Scene& scene) { v7Scene(scene, true); }},
    };
    return list;
}

}  // namespace testbench
