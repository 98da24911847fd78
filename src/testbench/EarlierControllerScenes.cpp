/*
 * Maps scene names to recipes that fill a scene with ground, walls, a follow camera and a
 * controller to try out. Apart from the oval and the benchmark, a recipe calls flatGround, then
 * car, and adds the controller to the root it gets back. The parts meet through names and tags:
 * the camera is found by name at start, the wheels by child name, the walls by tag.
 * registerEarlierControllerSupport has to run first, because the cars are instantiated from
 * templates it registers.
 */
#include "testbench/EarlierControllerScenes.h"

#include <algorithm>
#include <memory>

#include "core/BezierCurve.h"
#include "core/GameLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "prototypes/CarController.h"
#include "prototypes/CarController1.h"
#include "prototypes/DEPRECATEDTurnInputSetting.h"
#include "prototypes/DemoCarControlCharacterControler.h"
#include "prototypes/DemoCarControlSphereForces.h"
#include "prototypes/DemoCarControlSphereForces2.h"
#include "prototypes/DemoCarControlWheelCollider.h"
#include "prototypes/JumpingBoxMessenger.h"
#include "prototypes/MultiplayerEnemy.h"
#include "prototypes/PlayerCarControl.h"
#include "prototypes/SinglePlayerEnemyWheelCollider.h"
#include "prototypes/SinglePlayerTestCar.h"
#include "prototypes/SinglePlayerTestCar2.h"
#include "prototypes/TestCarControlForceAtPoint.h"
#include "prototypes/TestCarControlVelocity.h"
#include "prototypes/TEST_AgentV2.h"
#include "prototypes/TEST_ManualInputAgent.h"
#include "prototypes/TEST_MoveCarKI.h"
#include "prototypes/moveCar_KI.h"
#include "engine/ml/RayPerceptionSensor.h"
#include "scenes/TrackEnvironment.h"
#include "testbench/BenchmarkingDriver.h"
#include "testbench/DevReportSubject.h"
#include "testbench/EarlierTestCars.h"
#include "testbench/TestScenes.h"
#include "vehicles/CameraRig.h"
#include "vehicles/MainCameraControl.h"

namespace testbench {
namespace {

// Edge length of the square ground, shared by the colliders, the visible plane and the placing of
// the outer walls.
constexpr float kGroundSize_m = 1000.0f;

// The camera follows the scene's car once everything is made.
class FollowWithCamera : public engine::Component {
public:
    engine::ObjectRef target;
    // The lookup waits until start, because the camera is found by name and the scene may still be
    // filling when this component is added. If a piece is missing, the camera simply stays where
    // it was put.
    void onStart() override {
        engine::SceneObject* car = target.get();
        engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName);
        if (car == nullptr || holder == nullptr) return;
        if (auto* camera = holder->getComponent<MainCameraControl>()) {
            camera->SetTarget(car);
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
    }
};

// Collider and mesh take the same size, so what is drawn is what a car hits. Positions are for the
// centre: a 3 m high box at y = 1.5 stands on y = 0.
void wall(engine::Scene& scene, const std::string& name, glm::vec3 at, glm::vec3 size) {
    auto& o = scene.createObject(name);
    o.setTag("Wall");
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>(size);
    o.addComponent<engine::MeshRenderer>(engine::makeBox(size), engine::Material::make({0.75f, 0.72f, 0.66f, 1}));
}

// The name must be kObjectName, since FollowWithCamera searches for it. The place is 6 m above and
// 14 m behind a car at the origin facing +z, the offset enemyOnOval uses too.
engine::SceneObject& camera(engine::Scene& scene) {
    engine::SceneObject& c = scene.createObject(MainCameraControl::kObjectName);
    c.setTag("MainCamera");
    c.transform().setPosition({0.0f, 6.0f, -14.0f});
    CameraRig::Build(c);
    return c;
}

// Flat ground (named so that the test cars' crash rule ignores it) inside four walls.
void flatGround(engine::Scene& scene) {
    TrackEnvironment::load("Alpha_Map_004").apply();
    // Drivable asphalt for the game's own cars too (the benchmark): ground layer and surface copy.
    auto& ground = scene.createObject("TrackTerrain");
    ground.setLayer(GameLayers::kDriveableGround);
    ground.setTag("GroundType_Asphalt");
    // Lowered by half the box's 1 m thickness, which puts the top face at y = 0, where the wheels
    // and walls stand.
    ground.transform().setPosition({0.0f, -0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>(glm::vec3(kGroundSize_m, 1.0f, kGroundSize_m));
    // An object has one layer, so the asphalt layer needs an object of its own, with a box of the
    // ground's size.
    auto& asphalt = engine::Engine::current().createObject("TrackTerrain_Surface", &ground);
    asphalt.setLayer(GameLayers::kAsphalt);
    asphalt.setTag("GroundType_Asphalt");
    asphalt.addComponent<engine::BoxCollider>(glm::vec3(kGroundSize_m, 1.0f, kGroundSize_m));
    auto& surface = scene.createObject("TrackTerrainSurface");
    surface.addComponent<engine::MeshRenderer>(engine::makePlane(glm::vec2(kGroundSize_m), 50),
                                               engine::Material::make({0.42f, 0.55f, 0.33f, 1}));
    // Puts the walls 20 m inside the ground's edge: 1000 * 0.5 - 20 = 480, so they stand at 480
    // and -480 and run 960 m, meeting at the corners.
    const float h = kGroundSize_m * 0.5f - 20.0f;
    wall(scene, "Wall_North", {0, 1.5f, h}, {2 * h, 3, 1});
    wall(scene, "Wall_South", {0, 1.5f, -h}, {2 * h, 3, 1});
    wall(scene, "Wall_East", {h, 1.5f, 0}, {1, 3, 2 * h});
    wall(scene, "Wall_West", {-h, 1.5f, 0}, {1, 3, 2 * h});
    // A short wall ahead of the start, to drive into.
    wall(scene, "Wall_Test", {0, 1.5f, 60}, {30, 3, 1});
    camera(scene);
}

// Instantiates the template, labels it for the dev report and returns the root without a
// controller, which the caller adds. With className CarController1 the object is named
// CarController1_Car. The default height of 0.2 starts the car just above the ground rather than
// in it.
engine::SceneObject& car(engine::Scene& scene, const char* templatePath, const std::string& className,
                         glm::vec3 at = {0.0f, 0.2f, 0.0f}) {
    engine::SceneObject& root = engine::Resources::instantiate(templatePath, at);
    root.setName(className + "_Car");
    root.addComponent<DevReportSubject>().className = className;
    scene.createObject("CameraFollow").addComponent<FollowWithCamera>().target = root.ref();
    return root;
}

// Lists the two front wheels as both driven and steered; the rear ones go in neither list. T needs
// driveWheel and turnWheel lists of wheel collider references. The names are those of
// kEarlierWheelCar; the wc_ names of kEarlierWheelCar1 do not match and would add nothing.
template <typename T>
void wheelLists(T& control, engine::SceneObject& root) {
    auto* holder = root.findChild("WheelColliders");
    if (holder == nullptr) return;
    for (const char* name : {"WheelFrontLeftCollider", "WheelFrontRightCollider"})
        if (auto* o = holder->findChild(name)) {
            auto ref = engine::ComponentRef<engine::WheelCollider>(o->getComponent<engine::WheelCollider>());
            control.driveWheel.push_back(ref);
            control.turnWheel.push_back(ref);
        }
}

// The test oval's walls seen by the earlier radar: a copy of their collider on the radar's layer.
void radarBorders() {
    engine::SceneObject* walls = engine::Engine::current().findIncludingInactive("Walls");
    auto* collider = walls ? walls->getComponent<engine::MeshCollider>() : nullptr;
    if (collider == nullptr) {
        engine::Log::warning("test oval without walls: the radar sees no border");
        return;
    }
    // A separate object, because the copy needs a layer and tag of its own, and a child of the
    // walls so that it shares their pose.
    auto& borders = engine::Engine::current().createObject("KI_RaycastBorders", walls);
    borders.setLayer(engine::Layers::require("KI Raycast"));
    borders.setTag("RaceTrack");
    // Reuses the walls' mesh as a trigger, which can be detected but does not push cars away.
    borders.addComponent<engine::MeshCollider>(collider->mesh()).setTrigger(true);
}

// Holds the ideal line the opponent analyses, for as long as the scene lives.
class IdealLineHolder : public engine::Component {
public:
    // Owns the line. The opponent is handed the bare pointer, so this object has to live as long
    // as the opponent uses it.
    std::unique_ptr<BezierCurve> line;
};

// The ground must come first, since radarBorders and testOvalStartPosition look up what it builds.
// The car is assembled here because car() takes no rotation, and this one has to face the way its
// start position does.
void enemyOnOval(engine::Scene& scene) {
    engine::SceneObject& view = buildTestOvalGround(scene);
    radarBorders();
    engine::SceneObject* start = testOvalStartPosition(0);
    // Without a start position the car goes to the origin with the identity rotation (w = 1).
    const glm::vec3 at = start ? start->transform().position() : glm::vec3(0.0f);
    engine::SceneObject& root = engine::Resources::instantiate(kEarlierWheelCar, at + glm::vec3(0, 0.2f, 0),
                                                               start ? start->transform().rotation() : glm::quat(1, 0, 0, 0));
    root.setName("SinglePlayerEnemyWheelCollider_Car");
    // Start the camera behind the car rather than over the oval's middle.
    view.transform().setPosition(root.transform().position() - root.transform().forward() * 14.0f + glm::vec3(0, 6, 0));
    root.addComponent<DevReportSubject>().className = "SinglePlayerEnemyWheelCollider";
    scene.createObject("CameraFollow").addComponent<FollowWithCamera>().target = root.ref();
    auto& holder = scene.createObject("IdealLine").addComponent<IdealLineHolder>();
    holder.line = BezierCurve::GenerateFromFile("Maps/Alpha_Map_004/BezierCurve_Direction_0_Option_0", glm::vec3(0.0f),
                                                10, 2, false);
    auto& enemy = root.addComponent<SinglePlayerEnemyWheelCollider>();
    wheelLists(enemy, root);
    enemy.SetIdealLine(holder.line.get());
}

// The template brings no physics, so the character controller added here gives the car its
// collision shape before moveCar_KI is attached.
void moveCarScene(engine::Scene& scene) {
    flatGround(scene);
    engine::SceneObject& root = car(scene, kEarlierCharacterCar, "moveCar_KI");
    auto& controller = root.addComponent<engine::CharacterController>();
    controller.radius = 1.0f;
    controller.height = 2.0f;
    controller.center = {0.0f, 1.0f, 0.0f};
    root.addComponent<moveCar_KI>();
    auto& box = scene.createObject("JumpingBox");
    box.transform().setPosition({0.0f, 1.5f, 25.0f});
    // A trigger, so the car can drive through it: 4 m deep about z = 25, it spans z 23 to 27, well
    // short of Wall_Test at 60.
    box.addComponent<engine::BoxCollider>(glm::vec3(8.0f, 3.0f, 4.0f)).setTrigger(true);
    // Just a thin slab is drawn, at the trigger's mid height of 1.5 m, while the trigger reaches
    // from 0 to 3 m.
    box.addComponent<engine::MeshRenderer>(engine::makeBox({8.0f, 0.1f, 4.0f}), engine::Material::make({1, 0.8f, 0, 1}));
    box.addComponent<JumpingBoxMessenger>();
}

// The first learning agent's arena: the walled ground, a jump box ahead, and the character car
// with its agent and ray sensor (or, with `manual`, driven by keys).
void agentV2Scene(engine::Scene& scene, bool manual) {
    flatGround(scene);
    engine::SceneObject& root = car(scene, kEarlierCharacterCar, manual ? "TEST_ManualInputAgent" : "TEST_AgentV2");
    auto& controller = root.addComponent<engine::CharacterController>();
    controller.radius = 1.0f;
    controller.height = 2.0f;
    controller.center = {0.0f, 1.0f, 0.0f};
    root.addComponent<TEST_MoveCarKI>();
    if (manual) {
        root.addComponent<TEST_ManualInputAgent>();
    } else {
        auto& sensor = root.addComponent<engine::RayPerceptionSensor>();
        // The four outer walls and Wall_Test carry this tag; the jump box is given none here.
        sensor.detectableTags = {"Wall"};
        // From the start at z = 0 the near face of Wall_Test at 59.5 is out of reach; a ray
        // straight ahead meets it after about 19.5 m of driving.
        sensor.rayLength = 40.0f;
        // Equal offsets at both ends keep the rays level, 1 m up and so within the height of the 3
        // m walls.
        sensor.startVerticalOffset = 1.0f;
        sensor.endVerticalOffset = 1.0f;
        auto& agent = root.addComponent<TEST_AgentV2>();
        agent.setDecisionPeriod(5);
    }
    auto& box = scene.createObject("JumpingBox");
    box.transform().setPosition({0.0f, 1.5f, 25.0f});
    box.addComponent<engine::BoxCollider>(glm::vec3(8.0f, 3.0f, 4.0f)).setTrigger(true);
    box.addComponent<engine::MeshRenderer>(engine::makeBox({8.0f, 0.1f, 4.0f}), engine::Material::make({1, 0.8f, 0, 1}));
    box.addComponent<JumpingBoxMessenger>();
}

// Like moveCarScene without the jump box. The controller's height is not set here and keeps its
// default.
void characterScene(engine::Scene& scene) {
    flatGround(scene);
    engine::SceneObject& root = car(scene, kEarlierCharacterCar, "DemoCarControlCharacterControler");
    auto& controller = root.addComponent<engine::CharacterController>();
    controller.radius = 1.0f;
    controller.center = {0.0f, 1.0f, 0.0f};
    root.addComponent<DemoCarControlCharacterControler>();
}

// Makes ground and camera but no car of its own; the driver component is all that is added.
void benchmarkingScene(engine::Scene& scene) {
    flatGround(scene);
    scene.createObject("Benchmarking").addComponent<BenchmarkingDriver>();
}

}  // namespace

// Call this before running a recipe, since car and enemyOnOval instantiate their templates by
// path.
void registerEarlierControllerSupport() {
    registerEarlierTestCars();
    DEPRECATEDTurnInputSetting::registerTemplate();
}

// The list is built on the first call and lives until the process ends, so callers may keep the
// reference. The lambdas capture nothing and work on the scene passed in.
const std::vector<std::pair<std::string, SceneRecipe>>& earlierControllerScenes() {
    static const std::vector<std::pair<std::string, SceneRecipe>> list = {
        {"Test-DemoCarControlWheelCollider",
         [](engine::Scene& scene) {
             flatGround(scene);
             engine::SceneObject& root = car(scene, kEarlierWheelCar, "DemoCarControlWheelCollider");
             wheelLists(root.addComponent<DemoCarControlWheelCollider>(), root);
         }},
        {"Test-SinglePlayerEnemyWheelCollider", enemyOnOval},
        {"Test-CarController1",
         [](engine::Scene& scene) {
             flatGround(scene);
             // Takes the template with the wheel_fl and wc_fl style of names, unlike the other
             // wheel cars here.
             car(scene, kEarlierWheelCar1, "CarController1").addComponent<CarController1>();
         }},
        {"Test-DemoCarControlCharacterControler", characterScene},
        {"Test-DemoCarControlSphereForces",
         [](engine::Scene& scene) {
             flatGround(scene);
             auto& control = car(scene, kEarlierCharacterCar, "DemoCarControlSphereForces")
                                 .addComponent<DemoCarControlSphereForces>();
             // Tuned for the scene: a firm push at low speed fading out, a gentle turn.
             control.forceInputCurve = engine::Curve::Linear(-20, 0.3f, 80, 0.0f);
             // Falls in a straight line: at 40, halfway from -20 to 100, the turn is 0.03.
             control.turnInputCurve = engine::Curve::Linear(-20, 0.05f, 100, 0.01f);
         }},
        {"Test-DemoCarControlSphereForces2",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "DemoCarControlSphereForces2").addComponent<DemoCarControlSphereForces2>();
         }},
        {"Test-MultiplayerEnemy",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "MultiplayerEnemy").addComponent<MultiplayerEnemy>();
         }},
        {"Test-SinglePlayerTestCar",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "SinglePlayerTestCar").addComponent<SinglePlayerTestCar>().steerable = true;
         }},
        {"Test-SinglePlayerTestCar2",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "SinglePlayerTestCar2").addComponent<SinglePlayerTestCar2>().steerable = true;
         }},
        {"Test-TestCarControlForceAtPoint",
         [](engine::Scene& scene) {
             flatGround(scene);
             // The root is kept in a variable because the wheel colliders are switched off before
             // the controller is added.
             engine::SceneObject& root = car(scene, kEarlierWheelCar, "TestCarControlForceAtPoint");
             // Held by its spring rays alone.
             if (auto* wheels = root.findChild("WheelColliders")) wheels->setActive(false);
             root.addComponent<TestCarControlForceAtPoint>();
         }},
        {"Test-TestCarControlVelocity",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "TestCarControlVelocity").addComponent<TestCarControlVelocity>();
         }},
        {"Test-PlayerCarControl",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierWheelCar, "PlayerCarControl").addComponent<PlayerCarControl>();
         }},
        {"Test-CarController",
         [](engine::Scene& scene) {
             flatGround(scene);
             car(scene, kEarlierCharacterCar, "CarController").addComponent<CarController>();
         }},
        {"Test-moveCar_KI", moveCarScene},
        {"Test-TEST_AgentV2", [](engine::Scene& scene) { agentV2Scene(scene, false); }},
        {"Test-TEST_ManualInputAgent", [](engine::Scene& scene) { agentV2Scene(scene, true); }},
        {"Test-Benchmarking", benchmarkingScene},
    };
    return list;
}

}  // namespace testbench
