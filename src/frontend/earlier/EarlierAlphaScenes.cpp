/*
 * Builds two prototype scenes that lead to each other: a start screen with two buttons, and a demo
 * track with a creator for one car and a Back button. Each button handler calls a component on its
 * own canvas, which starts the scene load as a task.
 */
#include "frontend/earlier/EarlierAlphaScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "frontend/earlier/BackToMenuTemp.h"
#include "frontend/earlier/EarlierSceneLoad.h"
#include "frontend/earlier/EarlierWidgets.h"
#include "testbench/TEST_SingleplayerCreator.h"
#include "testbench/TestScenes.h"

using namespace earlier_ui;

namespace {

// The demo track: the small lap kept for showing the opponents, raced by nobody here.
constexpr const char* kDemoTrack = "Singleplayer_Demo_Alpha";

// Starts the scene change from the interface's own object, whose scene it replaces.
class AlphaInterfaceButtons : public engine::Component {
public:
    void Load(const char* sceneName) { startTask(loadSceneTask(engine(), sceneName)); }
};

}  // namespace

void buildAlphaInterfaceScene(engine::Scene& scene) {
    auto& root = canvas(scene, "UI-Alpha");
    fill(root);
    // The handlers below keep this pointer after the function has returned. It points to a
    // component on the same canvas as the buttons, not to a local.
    auto* buttons = &root.addComponent<AlphaInterfaceButtons>();
    auto& panel = rect(root, "Panel", {0.5f, 0.5f}, {0, 0}, {560, 380}, &kPanel);
    label(panel, "Title", {0.5f, 1}, {0, -50}, {520, 60}, 36.0f, "Tiltrally alpha");
    label(panel, "Subtitle", {0.5f, 1}, {0, -100}, {520, 36}, 20.0f, "The earlier interface");
    button(panel, "Button_Menu", {0.5f, 1}, {0, -170}, {440, 64}, "Prototype menu", [buttons] { buttons->Load("Menu"); });
    button(panel, "Button_VersusDemo", {0.5f, 1}, {0, -260}, {440, 64}, "Demo track",
           [buttons] { buttons->Load("Versus_Demo_Alpha"); });
}

void buildVersusDemoScene(engine::Scene& scene) {
    engine::SceneObject& camera = testbench::buildTrackGround(scene, kDemoTrack);
    auto& creator = scene.createObject("SingleplayerCreator");
    // Looked up only after buildTrackGround has built the track. The creator takes over both
    // position and rotation of start position 0, so the car also faces the right way.
    if (engine::SceneObject* start = testbench::testOvalStartPosition(0))
        creator.transform().setPositionAndRotation(start->transform().position(), start->transform().rotation());
    else
        engine::Log::warning("Versus_Demo_Alpha: the demo track has no start position; the car starts at the origin");
    // The creator needs the camera that came with the track, which is why buildTrackGround's
    // result is kept.
    creator.addComponent<TEST_SingleplayerCreator>()._camera = camera.ref();
    testbench::buildEarlierRaceInterface(scene);
    // Back sits on a canvas of its own, separate from the race interface built above.
    auto& overlay = canvas(scene, "UI_Back");
    auto* back = &overlay.addComponent<BackToMenuTemp>();
    button(overlay, "Button_BackToMenu", {0, 1}, {20, -20}, {200, 50}, "Back", [back] { back->BackToMenu(); });
}
