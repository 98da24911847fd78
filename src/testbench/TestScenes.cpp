#include "testbench/TestScenes.h"

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "prototypes/CalculateAngle.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/TrackScenes.h"
#include "testbench/BoostSimulator.h"
#include "testbench/DemoCar.h"
#include "testbench/DevReportSubject.h"
#include "testbench/TEST_SingleplayerCreator.h"
#include "testbench/TestEnvironmentManagement.h"
#include "vehicles/CameraRig.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleSpawner.h"

namespace testbench {
namespace {

// The flat test oval: its road, walls and start positions, no race on it.
constexpr const char* kGroundTrack = "Alpha_Map_004";

engine::SceneObject& buildGround(engine::Scene& scene) {
    engine::Resources::instantiate(std::string("Maps/") + kGroundTrack + "/Track");
    TrackEnvironment::load(kGroundTrack).apply();
    engine::SceneObject& grid =
        engine::Resources::instantiate(std::string("Maps/") + kGroundTrack + "/CheckpointsAndStartpositions_Direction0");
    // The sensors answer a race; these scenes have none.
    if (engine::SceneObject* sensors = grid.findChild("Checkpoints")) sensors->destroy();
    engine::SceneObject& camera = scene.createObject(MainCameraControl::kObjectName);
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 20.0f, -30.0f});
    CameraRig::Build(camera);
    return camera;
}

engine::SceneObject* startPosition(int index) {
    engine::SceneObject* starts = engine::Engine::current().findIncludingInactive("StartPositions");
    return starts ? starts->findChild("StartPosition_" + std::to_string(index)) : nullptr;
}

// Puts a car of the given purpose at start position 0 and the camera behind it.
class SpawnAtStart : public engine::Component {
public:
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::PLAYER_SINGLE;
    void onStart() override {
        engine::SceneObject* start = startPosition(0);
        const glm::vec3 position = start ? start->transform().position() : glm::vec3(0.0f);
        const glm::quat rotation = start ? start->transform().rotation() : glm::quat(1, 0, 0, 0);
        VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
            VehicleDatabase::AvailableVehicles::CompactRallyCar, position, rotation, purpose,
            VehicleMaterialDatabase::AvailabeMaterials::BLUE, true, KIDatabase::AvailableKis::NOT_SELECTED,
            MapDatabase::AvailableMaps::NOT_SELECTED);
        if (car == nullptr) return;
        car->SetMode(VehicleMode::RACING);
        if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
            if (auto* camera = holder->getComponent<MainCameraControl>()) {
                camera->SetTarget(&car->object());
                camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
            }
    }
};

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& recipes() {
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {
        {"Test-PlayerControlTestDrive",
         [](engine::Scene& scene) {
             buildGround(scene);
             scene.createObject("TestDriveSpawner").addComponent<SpawnAtStart>().purpose =
                 RaceParticipant::Purpose::PLAYER_TESTDRIVE;
         }},
        {"Test-CalculateAngle",
         [](engine::Scene& scene) {
             engine::SceneObject& camera = buildGround(scene);
             auto& target = scene.createObject("Checkpoint");
             target.transform().setPosition({10.0f, 0.5f, 10.0f});
             auto& probe = scene.createObject("AngleProbe");
             probe.transform().setPosition({0.0f, 0.5f, 0.0f});
             probe.addComponent<CalculateAngle>().cp = target.ref();
             probe.addComponent<DevReportSubject>().className = "CalculateAngle";
             if (auto* control = camera.getComponent<MainCameraControl>()) control->SetTarget(&probe);
         }},
        {"Test-TEST_SingleplayerCreator",
         [](engine::Scene& scene) {
             engine::SceneObject& camera = buildGround(scene);
             auto& creator = scene.createObject("SingleplayerCreator");
             if (engine::SceneObject* start = startPosition(0))
                 creator.transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
             creator.addComponent<TEST_SingleplayerCreator>()._camera = camera.ref();
         }},
        {"Test-TestEnvironmentManagement",
         [](engine::Scene& scene) {
             buildGround(scene);
             scene.createObject("TestEnvironment").addComponent<TestEnvironmentManagement>();
         }},
    };
    return list;
}

}  // namespace

void registerTestScenes() {
    registerDemoCarTemplate();
    for (const auto& [name, recipe] : recipes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
}

const std::vector<std::string>& testSceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : recipes()) out.push_back(name);
        return out;
    }();
    return names;
}

bool isTrackScene(const std::string& name) {
    for (const auto& info : trackScenes())
        if (info.sceneName == name) return true;
    return false;
}

std::vector<std::string> developerSceneNames() {
    std::vector<std::string> names = testSceneNames();
    for (const auto& info : trackScenes()) names.push_back(info.sceneName);
    return names;
}

}  // namespace testbench
