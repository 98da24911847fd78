/*
 * Builds the developer's test scenes in code and makes them known by name. A static list pairs
 * scene names with recipes that fill a given scene; registerTestScenes passes this list and those
 * of the other test modules to the scene registry, and testSceneNames walks the same lists in the
 * same order. Recipes create objects and set their fields, while spawning a car waits for onStart
 * of a component they add. Scenes that build no ground here are laid over the base scene that
 * baseSceneOf names.
 */
#include "testbench/TestScenes.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "core/MapDatabase.h"
#include "prototypes/BezierCurveGenerator.h"
#include "prototypes/CSVWriterTest.h"
#include "prototypes/CalculateAngle.h"
#include "prototypes/CheckpointEditor.h"
#include "prototypes/CheckpointEditor2.h"
#include "prototypes/DebugMapTestKiSpawner.h"
#include "prototypes/EditorFreeCamera.h"
#include "testbench/DevRaceOptions.h"
#include "scenes/TrackEnvironment.h"
#include "scenes/TrackScenes.h"
#include "core/RaceParticipant.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "testbench/BoostBarAnimationTest.h"
#include "testbench/BoostSimulator.h"
#include "testbench/RaceResultsInteraction.h"
#include "testbench/UI_Controller_Main.h"
#include "testbench/UI_Controller_Test.h"
#include "testbench/DemoCar.h"
#include "testbench/EarlierControllerScenes.h"
#include "testbench/LearningAgentScenes.h"
#include "testbench/SoundTuningScenes.h"
#include "testbench/linkbench/LinkBenchScenes.h"
#include "frontend/earlier/EarlierMenuScenes.h"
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

// Loads the track, applies its environment, adds the start grid and builds the camera. The track
// name serves both as the folder under Maps and as the key of the environment, so it has to be
// valid for both. The camera object is returned so that a recipe can aim it or pass it on.
engine::SceneObject& buildGround(engine::Scene& scene, const std::string& track = kGroundTrack) {
    engine::Resources::instantiate("Maps/" + track + "/Track");
    TrackEnvironment::load(track).apply();
    // The direction-0 grid is the one used here. startPosition searches for the objects it brings,
    // so a recipe has to build the ground before it asks for a start position.
    engine::SceneObject& grid = engine::Resources::instantiate("Maps/" + track + "/CheckpointsAndStartpositions_Direction0");
    // The sensors answer a race; these scenes have none.
    if (engine::SceneObject* sensors = grid.findChild("Checkpoints")) sensors->destroy();
    // The object must carry this name, because SpawnAtStart and TestEnvironmentManagement find the
    // camera by it.
    engine::SceneObject& camera = scene.createObject(MainCameraControl::kObjectName);
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 20.0f, -30.0f});
    CameraRig::Build(camera);
    return camera;
}

// Looks the grid up in the running engine, inactive objects included, and not in a scene passed by
// the caller. The result is null when the grid or the numbered child is missing, so callers need
// their own fallback.
engine::SceneObject* startPosition(int index) {
    engine::SceneObject* starts = engine::Engine::current().findIncludingInactive("StartPositions");
    return starts ? starts->findChild("StartPosition_" + std::to_string(index)) : nullptr;
}

// A screen canvas of the 1280x720 reference screen.
engine::SceneObject& canvas(engine::Scene& scene, const std::string& name) {
    auto& root = scene.createObject(name);
    root.addComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    return root;
}

// A rectangle at an anchor of its parent (pivot at the same corner), with an optional colour.
engine::SceneObject& box(engine::Scene& scene, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, const glm::vec4* colour = nullptr) {
    auto& o = scene.createObject(name);
    o.setParent(&parent, false);
    o.addComponent<engine::RectTransform>().place(anchor, anchor, position, size);
    // Without a colour the box gets no image and serves as layout only. The colour is copied here,
    // so callers may pass the address of a local variable.
    if (colour) o.addComponent<engine::UiImage>().colour = *colour;
    return o;
}

// A box with a text component: white and centred in its rectangle, whatever corner the box is
// anchored to. The component is returned so that the caller can change the style afterwards, as
// the black "BOOST" label does.
engine::Text& text(engine::Scene& scene, engine::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                   glm::vec2 position, glm::vec2 size, float fontSize, const std::string& initial = "") {
    auto& t = box(scene, parent, name, anchor, position, size).addComponent<engine::Text>();
    t.style.fontSize = fontSize;
    t.style.alignment = engine::TextAnchor::MiddleCenter;
    t.colour = {1, 1, 1, 1};
    t.setText(initial);
    return t;
}

// Puts a car of the given purpose at start position 0 and the camera behind it; with
// `ownParticipant` the car races for a participant of no race, so its boost fill can be shown.
class SpawnAtStart : public engine::Component {
public:
    // Recipes set these two fields after addComponent has returned. They take effect because
    // onStart reads them later, so the spawning must not move into the constructor.
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::PLAYER_SINGLE;
    bool ownParticipant = false;
    // The participant belongs to this component and is freed with it, while the car is a separate
    // object that may live longer. Clearing the car's pointer first keeps it from pointing at a
    // freed participant. The reference yields null if the car went first.
    void onDestroy() override {
        if (auto* car = car_.get()) car->raceParticipant = nullptr;
    }
    void onStart() override {
        engine::SceneObject* start = startPosition(0);
        // Without a start position the car stands at the origin with the identity rotation (w =
        // 1).
        const glm::vec3 position = start ? start->transform().position() : glm::vec3(0.0f);
        const glm::quat rotation = start ? start->transform().rotation() : glm::quat(1, 0, 0, 0);
        VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
            VehicleDatabase::AvailableVehicles::CompactRallyCar, position, rotation, purpose,
            VehicleMaterialDatabase::AvailabeMaterials::BLUE, true, KIDatabase::AvailableKis::NOT_SELECTED,
            MapDatabase::AvailableMaps::NOT_SELECTED);
        // A failed spawn leaves the rest undone: no participant is made and neither speedometer
        // nor camera gets a target.
        if (car == nullptr) return;
        car->SetMode(VehicleMode::RACING);
        car_ = engine::ComponentRef<VehicleBaseControl>(car);
        if (ownParticipant) {
            // The link goes both ways: the participant knows its vehicle and the car knows its
            // participant. Ownership stays with participant_, and onDestroy relies on that when it
            // undoes the car's side.
            participant_ = RaceParticipant::GenerateNew(purpose, 0);
            participant_->vehicle = car;
            car->raceParticipant = participant_.get();
        }
        // The test drive recipe adds this speedometer; where a scene has none, the step is
        // skipped.
        if (auto* speedometer = engine().findComponent<UI_Controller_Test>()) speedometer->targetFollow = car->object().ref();
        if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
            if (auto* camera = holder->getComponent<MainCameraControl>()) {
                camera->SetTarget(&car->object());
                camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
            }
    }

private:
    engine::ComponentRef<VehicleBaseControl> car_;
    std::unique_ptr<RaceParticipant> participant_;
};

// Builds the interface that UI_Controller_Main drives. The object names are the contract between
// the two: the controller looks up "TextSpeed", "Results" and the others by name in its onStart,
// so a renamed object would no longer be updated. The results panel is built active and hidden by
// the controller when it starts.
void buildEarlierInterface(engine::Scene& scene) {
    const glm::vec4 panel{0.0f, 0.0f, 0.0f, 0.6f}, button{0.9f, 0.9f, 0.9f, 1.0f};
    auto& root = canvas(scene, "UI_Main");
    text(scene, root, "TextSpeed", {1, 0}, {-20, 20}, {240, 60}, 40.0f);
    text(scene, root, "TextRank", {1, 1}, {-20, -20}, {240, 50}, 32.0f);
    text(scene, root, "TextFPS", {1, 1}, {-20, -70}, {240, 40}, 20.0f);
    text(scene, root, "TextCountDown", {0.5f, 0.5f}, {0, 80}, {300, 160}, 120.0f);
    text(scene, root, "TextDebug", {0, 0}, {20, 20}, {500, 40}, 18.0f);
    auto& boost = box(scene, root, "B_BoostItem", {0.5f, 0}, {0, 20}, {200, 60}, &button);
    boost.addComponent<engine::Button>();
    // The label has the size of the button, 200 by 60, and is black to stand out from the light
    // background.
    text(scene, boost, "B_BoostItem_Text", {0.5f, 0.5f}, {0, 0}, {200, 60}, 24.0f, "BOOST").colour = {0, 0, 0, 1};
    auto& results = box(scene, root, "Results", {0.5f, 0.5f}, {0, 0}, {600, 400}, &panel);
    results.addComponent<RaceResultsInteraction>();
    text(scene, results, "TextRaceResultsListRepresentation", {0.5f, 0.5f}, {0, 0}, {560, 360}, 28.0f, "Finished");
    root.addComponent<UI_Controller_Main>();
}

// Nests frame, mask and fill. The fill starts as large as the mask, 400 by 28, centred in a frame
// of 420 by 40, which leaves a border of 10 at each side and 6 above and below. The mask limits
// the fill to the inner area, and the animation component on the mask receives a reference to the
// fill it works on.
void buildBoostBar(engine::Scene& scene) {
    const glm::vec4 frame{0.1f, 0.1f, 0.1f, 0.8f}, fill{1.0f, 0.6f, 0.0f, 1.0f};
    auto& root = canvas(scene, "BoostBarCanvas");
    auto& back = box(scene, root, "BoostBarFrame", {0.5f, 1}, {0, -40}, {420, 40}, &frame);
    auto& mask = box(scene, back, "BoostBarMask", {0.5f, 0.5f}, {0, 0}, {400, 28});
    mask.addComponent<engine::RectMask>();
    auto& fillImage = box(scene, mask, "BoostBarFill", {0.5f, 0.5f}, {0, 0}, {400, 28}, &fill);
    mask.addComponent<BoostBarAnimationTest>().boostBarFillRectTransform = fillImage.ref();
    text(scene, root, "BoostHelp", {0.5f, 1}, {0, -90}, {600, 30}, 18.0f, "M: fill the boost and hold a boost item");
    scene.createObject("BoostSimulator").addComponent<BoostSimulator>();
}

// The route editors edit the track of --track (Northern Hills by default) in --direction.
AvailableMaps editedTrack() { return DevRaceOptions::track.value_or(AvailableMaps::Hills); }

// Creates an object with the given editor and sets its route. Any type with the fields map and
// direction fits. The options are read while the scene is built, so they have to be set before
// then. Because baseSceneOf also asks editedTrack, the editor and the track beneath it agree.
template <class Editor>
Editor& routeEditor(engine::Scene& scene, const std::string& name) {
    auto& editor = scene.createObject(name).addComponent<Editor>();
    editor.map = editedTrack();
    editor.direction = DevRaceOptions::direction.value_or(RaceDirection::NORMAL);
    return editor;
}

// The ideal line of the ground oval, which these scenes stand on.
constexpr const char* kGroundLine = "Maps/Alpha_Map_004/BezierCurve_Direction_0_Option_0";

// The list is built on the first call and then kept, so the returned reference stays valid. Its
// order is also the order in which testSceneNames reports these scenes. A new scene needs an entry
// here, and one in baseSceneOf as well if it has to lie over a track.
const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& recipes() {
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {
        {"Test-PlayerControlTestDrive",
         [](engine::Scene& scene) {
             // The ground comes first, since the spawner needs the grid and the camera.
             buildGround(scene);
             auto& speedometer = canvas(scene, "UI_Test");
             text(scene, speedometer, "TextSpeed", {1, 0}, {-20, 20}, {240, 60}, 40.0f);
             speedometer.addComponent<UI_Controller_Test>();
             scene.createObject("TestDriveSpawner").addComponent<SpawnAtStart>().purpose =
                 RaceParticipant::Purpose::PLAYER_TESTDRIVE;
         }},
        {"Test-CalculateAngle",
         [](engine::Scene& scene) {
             engine::SceneObject& camera = buildGround(scene);
             auto& target = scene.createObject("Checkpoint");
             // Target and probe share the height 0.5, so the direction between them is level. From
             // (0, 0) to (10, 10) on the ground it lies halfway between the x and z axes, at 45
             // degrees, over a distance of about 14.1.
             target.transform().setPosition({10.0f, 0.5f, 10.0f});
             auto& probe = scene.createObject("AngleProbe");
             probe.transform().setPosition({0.0f, 0.5f, 0.0f});
             probe.addComponent<CalculateAngle>().cp = target.ref();
             probe.addComponent<DevReportSubject>().className = "CalculateAngle";
             // There is no car in this scene, so the camera is given the probe as its target.
             if (auto* control = camera.getComponent<MainCameraControl>()) control->SetTarget(&probe);
         }},
        {"Test-TEST_SingleplayerCreator",
         [](engine::Scene& scene) {
             engine::SceneObject& camera = buildGround(scene);
             auto& creator = scene.createObject("SingleplayerCreator");
             // Gives the creator the pose of start position 0; without one it stays where it was
             // created.
             if (engine::SceneObject* start = startPosition(0))
                 creator.transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
             creator.addComponent<TEST_SingleplayerCreator>()._camera = camera.ref();
         }},
        {"Test-TestEnvironmentManagement",
         [](engine::Scene& scene) {
             buildGround(scene);
             // The component instantiates its car and aims the camera itself, so no SpawnAtStart
             // is added.
             scene.createObject("TestEnvironment").addComponent<TestEnvironmentManagement>();
         }},
        {"Test-BoostBarAnimationTest",
         [](engine::Scene& scene) {
             buildGround(scene);
             auto& spawner = scene.createObject("CarSpawner").addComponent<SpawnAtStart>();
             // The purpose stays at its default, PLAYER_SINGLE; this flag is what gives the car a
             // participant although no race runs.
             spawner.ownParticipant = true;
             buildBoostBar(scene);
         }},
        // Laid over the debug race of Northern Hills (see baseSceneOf).
        {"Test-UI_Controller_Main", buildEarlierInterface},
        // The route editors are laid over the debug race of the edited track (see baseSceneOf).
        {"Test-CheckpointEditor",
         [](engine::Scene& scene) {
             // The free camera goes on the editor's own object, so both are found and destroyed
             // together.
             routeEditor<CheckpointEditor>(scene, "CheckpointEditor").object().addComponent<EditorFreeCamera>();
         }},
        {"Test-CheckpointEditor2", [](engine::Scene& scene) { routeEditor<CheckpointEditor2>(scene, "CheckpointEditor2"); }},
        {"Test-DebugMapTestKiSpawner",
         [](engine::Scene& scene) {
             auto& editor = routeEditor<CheckpointEditor>(scene, "CheckpointEditor");
             editor.object().addComponent<EditorFreeCamera>();
             auto& spawner = scene.createObject("DebugMapTestKiSpawner").addComponent<DebugMapTestKiSpawner>();
             // The spawner refers to the editor and takes map and direction from it instead of
             // reading the options again, so both work on the same route.
             spawner._checkpointEditor = engine::ComponentRef<CheckpointEditor>(&editor);
             spawner.map = editor.map;
             spawner.direction = editor.direction;
         }},
        {"Test-BezierCurveGenerator",
         [](engine::Scene& scene) {
             buildGround(scene);
             scene.createObject("BezierCurveGenerator").addComponent<BezierCurveGenerator>().bezierCurvePath = kGroundLine;
         }},
        {"Test-CSVWriterTest",
         [](engine::Scene& scene) {
             buildGround(scene);
             scene.createObject("CSVWriterTest").addComponent<CSVWriterTest>().bezierCurvePath = kGroundLine;
         }},
    };
    return list;
}

}  // namespace

// Registers the supporting templates, then each list in turn. A name that is already registered is
// left alone, so on a clash the earlier entry wins: a recipe of this file comes before one from
// another module, and a second call adds no scene twice.
void registerTestScenes() {
    registerDemoCarTemplate();
    registerEarlierControllerSupport();
    for (const auto& [name, recipe] : recipes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
    for (const auto& [name, recipe] : earlierControllerScenes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
    for (const auto& [name, recipe] : soundTuningScenes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
    for (const auto& [name, recipe] : linkBenchScenes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
    for (const auto& [name, recipe] : earlierMenuScenes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
    for (const auto& [name, recipe] : learningAgentScenes())
        if (!engine::SceneRegistry::has(name)) engine::SceneRegistry::add(name, recipe);
}

// These four functions open the file-local builders to other modules, which cannot reach into the
// unnamed namespace.
engine::SceneObject& buildTestOvalGround(engine::Scene& scene) { return buildGround(scene); }
engine::SceneObject& buildTrackGround(engine::Scene& scene, const std::string& track) { return buildGround(scene, track); }
void buildEarlierRaceInterface(engine::Scene& scene) { buildEarlierInterface(scene); }
engine::SceneObject* testOvalStartPosition(int index) { return startPosition(index); }

// Collected once, on the first call, in the order in which registerTestScenes goes through the
// lists. A module added there has to be added here too, or its scenes can be opened but are not
// listed.
const std::vector<std::string>& testSceneNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : recipes()) out.push_back(name);
        for (const auto& [name, recipe] : earlierControllerScenes()) out.push_back(name);
        for (const auto& [name, recipe] : soundTuningScenes()) out.push_back(name);
        for (const auto& [name, recipe] : linkBenchScenes()) out.push_back(name);
        for (const auto& [name, recipe] : earlierMenuScenes()) out.push_back(name);
        for (const auto& [name, recipe] : learningAgentScenes()) out.push_back(name);
        return out;
    }();
    return names;
}

std::optional<std::string> baseSceneOf(const std::string& name) {
    // This scene is tied to one fixed track and does not follow --track.
    if (name == "Test-UI_Controller_Main") return std::string("Alpha_Map_005");
    // Follows --track: with no track given, the editors lie over the scene of Hills. An empty
    // result means that the test scene is opened without a base.
    if (isRouteEditorScene(name)) return MapDatabase::GetSceneName(editedTrack());
    return std::nullopt;
}

// These names must match the entries in recipes; an editor scene left out here would get no base
// track.
bool isRouteEditorScene(const std::string& name) {
    return name == "Test-CheckpointEditor" || name == "Test-CheckpointEditor2" || name == "Test-DebugMapTestKiSpawner";
}

// Compares with the internal scene name, exactly and with case.
bool isTrackScene(const std::string& name) {
    for (const auto& info : trackScenes())
        if (info.sceneName == name) return true;
    return false;
}

std::vector<std::string> developerSceneNames() {
    // Works on a copy, so adding the track scenes leaves the static list of testSceneNames
    // unchanged.
    std::vector<std::string> names = testSceneNames();
    for (const auto& info : trackScenes()) names.push_back(info.sceneName);
    return names;
}

}  // namespace testbench
