/*
 * Supplies the link benches as a list of scene names, each paired with a function that fills an
 * empty scene. The cube scenes are put together from shared helpers for the camera, the texts and
 * the cube, plus a BenchLink object that makes the connection. The remaining tools mostly need
 * just one object with their component. Several objects are found by name at run time, so the
 * names given here are part of how the benches work.
 */
#include "testbench/linkbench/LinkBenchScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "testbench/DevReportSubject.h"
#include "testbench/linkbench/BenchLink.h"
#include "testbench/linkbench/BluetoothAPI_Gui_Interface.h"
#include "testbench/linkbench/CubeBenches.h"
#include "testbench/linkbench/LinkBenchTools.h"
#include "testbench/linkbench/UiHelper.h"

namespace testbench {
namespace {

// The benches' texts under the object "UI" with its UiHelper.
void benchTexts(engine::Scene& scene) {
    // MoveCubeEnemyBuffered searches for an object of this name and expects the UiHelper on it.
    auto& ui = scene.createObject("UI");
    ui.addComponent<engine::Canvas>().referenceResolution = {1280.0f, 720.0f};
    // UiHelper::onStart looks the texts up by exactly these strings; with a changed name that text
    // would stay blank.
    const char* names[] = {"TextDebug", "TextFPS", "TextMessageBufferSize", "TestMessageBufferCurrentFrame"};
    for (int i = 0; i < 4; ++i) {
        auto& o = scene.createObject(names[i]);
        o.setParent(&ui, false);
        // Rows 40 apart, starting at -20: the four texts sit at y = -20, -60, -100 and -140.
        o.addComponent<engine::RectTransform>().place({0, 1}, {0, 1}, {20, -20.0f - 40.0f * i}, {600, 36});
        auto& t = o.addComponent<engine::Text>();
        t.style.fontSize = 24.0f;
        t.colour = {1, 1, 1, 1};
    }
    ui.addComponent<UiHelper>();
}

// Twelve units up and twelve back with a 45 degree pitch: a view along +z then passes through the
// origin, where a cube with no position set is in the picture.
void view(engine::Scene& scene) {
    auto& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 12.0f, -12.0f});
    camera.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    camera.addComponent<engine::Camera>();
}

// Makes a unit box and returns it so that the caller can add the behaviour under test. The name
// also goes to DevReportSubject as the class name, so callers pass the name of the component they
// add.
engine::SceneObject& cube(engine::Scene& scene, const std::string& name, glm::vec4 colour) {
    auto& o = scene.createObject(name);
    o.addComponent<engine::MeshRenderer>(engine::makeBox(glm::vec3(1.0f)), engine::Material::make(colour));
    o.addComponent<DevReportSubject>().className = name;
    return o;
}

}  // namespace

// Gives the list by reference; callers may keep it, as it lasts until the program ends.
const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& linkBenchScenes() {
    // Function-local static: built on the first call and shared by later ones.
    static const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>> list = {
        {"Test-moveCube",
         [](engine::Scene& scene) {
             view(scene);
             benchTexts(scene);
             // connectTo is left empty here, so this end acts as the server unless an address is
             // set before BenchLink starts.
             scene.createObject("BenchLink").addComponent<BenchLink>();
             cube(scene, "moveCube", {1, 0.5f, 0, 1}).addComponent<moveCube>();
         }},
        {"Test-moveCubeEnemy",
         [](engine::Scene& scene) {
             view(scene);
             benchTexts(scene);
             scene.createObject("BenchLink").addComponent<BenchLink>();
             cube(scene, "moveCubeEnemy", {0, 0.6f, 1, 1}).addComponent<moveCubeEnemy>();
         }},
        {"Test-MoveCubeEnemyBuffered",
         [](engine::Scene& scene) {
             view(scene);
             benchTexts(scene);
             scene.createObject("BenchLink").addComponent<BenchLink>();
             cube(scene, "MoveCubeEnemyBuffered", {0.6f, 0, 1, 1}).addComponent<MoveCubeEnemyBuffered>();
         }},
        {"Test-UiHelper",
         [](engine::Scene& scene) {
             // No link and no cube: the helper's frame rate is enough to show that the texts are
             // found and updated.
             view(scene);
             benchTexts(scene);
         }},
        {"Test-establishConnectionWithDevice",
         [](engine::Scene& scene) { scene.createObject("ConnectionTest").addComponent<establishConnectionWithDevice>(); }},
        {"Test-TimeSynchroniser", [](engine::Scene& scene) { scene.createObject("TimeSync").addComponent<TimeSynchroniser>(); }},
        {"Test-TestGameManager", [](engine::Scene& scene) { scene.createObject("GameManager").addComponent<TestGameManager>(); }},
        {"Test-PluginTest", [](engine::Scene& scene) { scene.createObject("PluginTest").addComponent<PluginTest>(); }},
        {"Test-MessageControllerTest",
         [](engine::Scene& scene) { scene.createObject("MessageController").addComponent<MessageControllerTest>(); }},
        {"Test-BluetoothAPI_Gui_Interface", buildBluetoothApiPanel},
    };
    return list;
}

}  // namespace testbench
