// Loading scenes singly and additively, surviving objects, look-ups and asynchronous loads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

// Registers three small scene recipes before a test body runs, then drives the scene manager and
// the engine's look-ups against them. A recipe fills the scene it is handed when that scene is
// loaded, so object names such as MenuRoot or TrackRoot show which scenes are present. Synchronous
// loads are checked straight after the call, while asynchronous ones need a runFrame() in between.
// The last test uses no scene and covers the parenting arithmetic instead.
class SceneManagerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        engine::SceneRegistry::add("Menu", [](engine::Scene& s) {
            auto& root = s.createObject("MenuRoot");
            // Children are created through the current engine with an explicit parent, so Menu
            // becomes the chain MenuRoot, Panel, Button that the path look-up walks.
            auto& panel = engine::Engine::current().createObject("Panel", &root);
            panel.setTag("Panel");
            engine::Engine::current().createObject("Button", &panel);
        });
        // TrackRoot carries the same tag as Menu's Panel on purpose: a tag search over both loaded
        // scenes must then return two objects.
        engine::SceneRegistry::add("Track", [](engine::Scene& s) { s.createObject("TrackRoot").setTag("Panel"); });
        engine::SceneRegistry::add("Overlay", [](engine::Scene& s) { s.createObject("OverlayRoot"); });
    }
    engine::SceneManager& scenes() { return engine().scenes(); }
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverySceneButKeepsSurvivors) {
    scenes().load("Menu");
    scenes().load("Overlay", engine::LoadSceneMode::Additive);
    auto& keeper = engine().createObject("GameFlowController");
    keeper.keepAcrossScenes();
    EXPECT_TRUE(scenes().isLoaded("Menu"));
    EXPECT_TRUE(scenes().isLoaded("Overlay"));
    EXPECT_EQ(scenes().activeScene()->name(), "Menu");  // additive loads leave the active scene alone

    scenes().load("Track");
    EXPECT_FALSE(scenes().isLoaded("Menu"));
    EXPECT_FALSE(scenes().isLoaded("Overlay"));
    EXPECT_EQ(scenes().activeScene()->name(), "Track");
    EXPECT_EQ(engine().find("MenuRoot"), nullptr);  // gone at once for look-ups
    // The old root was already hidden before this frame. Running one shows that the survivor and
    // the new scene are still there afterwards.
    engine().runFrame();
    EXPECT_NE(engine().find("GameFlowController"), nullptr);
    EXPECT_NE(engine().find("TrackRoot"), nullptr);
}

TEST_F(SceneManagerTest, FindsByNameTagAndPathAcrossLoadedScenes) {
    scenes().load("Menu");
    scenes().load("Track", engine::LoadSceneMode::Additive);
    engine::SceneObject* button = engine().find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(engine().find("MenuRoot")->findChild("Panel/Button"), button);
    EXPECT_EQ(engine().findAllWithTag("Panel").size(), 2u);
    engine().find("Panel")->setActive(false);
    EXPECT_EQ(engine().find("Button"), nullptr);  // inactive branches are not found ...
    EXPECT_EQ(engine().findIncludingInactive("Button"), button);  // ... unless asked for
}

TEST_F(SceneManagerTest, UnknownSceneIsAnErrorNamingIt) {
    try {
        scenes().load("Nowhere");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos);
    }
}

TEST_F(SceneManagerTest, AsyncLoadsAndUnloadsCompleteAtTheFrameBoundary) {
    scenes().load("Menu");
    auto load = scenes().loadAsync("Overlay", engine::LoadSceneMode::Additive);
    EXPECT_FALSE(load->isDone());
    // Asking for the load changes nothing yet; the scene appears during the next runFrame().
    EXPECT_FALSE(scenes().isLoaded("Overlay"));
    engine().runFrame();
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(scenes().isLoaded("Overlay"));
    EXPECT_DOUBLE_EQ(scenes().timeSinceLoad("Overlay"), 0.0);
    engine().runFrames(5);
    // The age counts simulated time from the frame that finished the load: 5 frames of 0.02 s give
    // 0.1.
    EXPECT_NEAR(scenes().timeSinceLoad("Overlay"), 0.1, 1e-9);

    auto unload = scenes().unloadAsync("Overlay");
    engine().runFrame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(scenes().isLoaded("Overlay"));
    EXPECT_EQ(engine().find("OverlayRoot"), nullptr);
}

TEST_F(SceneManagerTest, ReparentingKeepsTheWorldPose) {
    auto& a = engine().createObject("a");
    a.transform().setPosition({10, 0, 0});
    a.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& b = engine().createObject("b");
    b.transform().setPosition({10, 0, 5});
    // The local pose is recomputed against the new parent. The world offset (0, 0, 5) becomes (-5,
    // 0, 0) under a, which the yaw turns back to z = 5.
    b.setParent(&a);
    EXPECT_NEAR(b.transform().position().z, 5.0f, 1e-5);
    EXPECT_NEAR(b.transform().localPosition().x, -5.0f, 1e-5);  // +z in the world is -x under a 90 degree yaw
    // b is already a child of a, so this would close a loop in the hierarchy. It has to be
    // refused.
    EXPECT_THROW(a.setParent(&b), std::invalid_argument);
}

}  // namespace
