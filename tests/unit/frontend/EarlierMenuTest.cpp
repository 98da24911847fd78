// The earlier master menu's sub-menu switching and the lobby's view line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/LobbyViewPipeline.h"
#include "frontend/earlier/MasterMenuController.h"

namespace {

// Checks the earlier menu's sub-menu switching and the lobby's view line on bare engine objects,
// without loading the real scenes. Empty templates stand in for the two sub-menus, so only the
// name and number of the created children matter. The menu test sets the static start request
// before the first frame, since the controller takes it when it starts. The pipeline test fills
// the views first and then reads which of them are active after each step.
void registerMenus() {
    for (const char* path : {"Tests/EarlierMenuMain", "Tests/EarlierMenuMultiplayer"})
        if (!engine::Resources::hasTemplate(path)) engine::Resources::registerTemplate(path, [](engine::SceneObject&) {});
}

// Leaves out children already marked as destroyed, because a replaced sub-menu may still be in the
// list.
int liveChildren(const engine::SceneObject& o) {
    int n = 0;
    for (const auto& c : o.children()) n += c->isDestroyed() ? 0 : 1;
    return n;
}

TEST(MasterMenuController, OpensOnMultiplayerOnceWhenAskedAndSwitchingKeepsOneSubMenu) {
    registerMenus();
    engine::Engine e;
    InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH;
    auto& holder = e.createObject("MasterMenu");
    auto& menu = holder.addComponent<MasterMenuController>();
    // The template paths have to be set before the first frame, which is when the controller opens
    // its first sub-menu.
    menu.menuMain = "Tests/EarlierMenuMain";
    menu.menuMultiplayer = "Tests/EarlierMenuMultiplayer";
    e.runFrame();
    ASSERT_NE(menu.currentMenu.get(), nullptr);
    EXPECT_EQ(menu.currentMenu.get()->name(), "EarlierMenuMultiplayer");
    EXPECT_EQ(InMemoryDatabase::SceneInit, InMemoryDatabase::SceneInitAction::NONE);
    // Two switches without a frame between them: the sub-menu opened by the first must be gone as
    // well, leaving one live child rather than two or three.
    menu.EnterMenuMain();
    menu.EnterMenuMultiplayer();
    e.runFrame();
    EXPECT_EQ(liveChildren(holder), 1);
    EXPECT_EQ(menu.currentMenu.get()->name(), "EarlierMenuMultiplayer");

    // The first controller has set SceneInit back to NONE, so a second one started in the same
    // process opens the main view.
    auto& again = e.createObject("MasterMenu2").addComponent<MasterMenuController>();
    again.menuMain = "Tests/EarlierMenuMain";
    again.menuMultiplayer = "Tests/EarlierMenuMultiplayer";
    e.runFrame();
    EXPECT_EQ(again.currentMenu.get()->name(), "EarlierMenuMain") << "the next start opens the main view";

    // Earlier scenes that are not there: the buttons only say so.
    std::vector<std::string> errors;
    // The capture holds a reference to the local errors vector, so it has to be taken off again
    // before the test returns.
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // The registry is shared by the whole process. If another test has registered this scene, the
    // button would find it and log no error, so the check is left out then.
    if (!engine::SceneRegistry::has("Versus_Demo_Alpha")) {
        again.LoadSingleplayerDemo();
        e.runFrame();
        EXPECT_EQ(errors.size(), 1u);
    }
    engine::Log::setCapture(nullptr);
}

TEST(LobbyViewPipeline, StepsThroughItsViewsAndOnlyLogsPastTheEnds) {
    engine::Engine e;
    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    auto& lobby = e.createObject("Lobby");
    std::vector<engine::SceneObject*> views;
    for (const char* name : {"Car", "Track", "Start"}) views.push_back(&e.createObject(name, &lobby));
    auto& pipeline = lobby.addComponent<LobbyViewPipeline>();
    for (auto* v : views) pipeline.Views.push_back(v->ref());
    // Called by hand once Views is filled, so that the pipeline shows the first view and hides the
    // others.
    pipeline.onCreate();
    // One digit for each view in order, 1 for active: "010" means that only the second of the
    // three is shown.
    auto shown = [&] {
        std::string s;
        for (auto* v : views) s += v->activeSelf() ? "1" : "0";
        return s;
    };
    EXPECT_EQ(shown(), "100");
    EXPECT_FALSE(pipeline.ShowPreviousView());
    EXPECT_EQ(shown(), "100");
    EXPECT_TRUE(pipeline.ShowNextView());
    EXPECT_TRUE(pipeline.ShowNextView());
    EXPECT_EQ(shown(), "001");
    // The index is already 2, the last of three views, so the step is refused and the shown view
    // stays as it was.
    EXPECT_FALSE(pipeline.ShowNextView());
    EXPECT_EQ(shown(), "001");
    EXPECT_TRUE(pipeline.ShowPreviousView());
    EXPECT_EQ(shown(), "010");
    engine::Log::setCapture(nullptr);
    // One error for stepping back from the first view and one for stepping on from the last; the
    // steps that succeeded logged none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Your tried to load a view which isn't in the Pipeline");

    auto& empty = e.createObject("Empty").addComponent<LobbyViewPipeline>();
    EXPECT_FALSE(empty.ShowNextView()) << "without views it only logs";
}

}  // namespace
