// Start-up through the loading page and the showroom backdrops behind the menu: the page brings
// up the menu and leaves once a showroom stands, its tips never repeat (tip 0 aside), it never
// hangs on a missing target or a track without a showroom, and the showroom follows the track.
#include "core/SceneNames.h"
#include "engine/core/SceneManager.h"
#include "frontend/FrontendBoot.h"
#include "frontend/loading/LoadingScreen.h"
#include "frontend/showroom/ShowroomScenes.h"
#include "unit/frontend/MenuFixture.h"

namespace menu_test {
namespace {

class LoadingAndShowroomTest : public MenuFixture {
protected:
    LoadingAndShowroomTest() { registerFrontendScenes(); }
    ~LoadingAndShowroomTest() override { LoadingScreen::nextSceneName.clear(); }
    bool loaded(const std::string& scene) { return engine().scenes().isLoaded(scene); }
    MenuPipeline* menuNow() {
        auto* o = engine().find(MenuPipeline::kObjectName);
        return o ? o->getComponent<MenuPipeline>() : nullptr;
    }
};

TEST_F(LoadingAndShowroomTest, StartUpOpensTheMenuAndThePageLeavesOnceTheShowroomStands) {
    openMainMenu(engine());
    frames(2);
    EXPECT_TRUE(loaded(LoadingScreen::kSceneName));
    frames(20);
    EXPECT_TRUE(loaded(SceneNames::mainMenu));
    EXPECT_TRUE(loaded("Alpha_Map_005_Showroom"));
    EXPECT_FALSE(loaded(LoadingScreen::kSceneName));
    ASSERT_NE(menuNow(), nullptr);
    EXPECT_TRUE(menuNow()->showroomIsLoaded);
    EXPECT_FALSE(shown("MenuBackdrop"));  // the showroom is the backdrop now
    EXPECT_EQ(header(), "Main Menu");
}

TEST_F(LoadingAndShowroomTest, AMissingTargetStillReachesTheMenu) {
    engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    LoadingScreen::LoadNextSceneWithLoadingScreen(engine(), "No-Such-Scene");
    frames(30);
    EXPECT_TRUE(loaded(SceneNames::mainMenu));
    EXPECT_FALSE(loaded(LoadingScreen::kSceneName));
}

TEST_F(LoadingAndShowroomTest, TipsNeverRepeatBackToBackExceptTipZero) {
    engine().createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    LoadingScreen::LoadNextSceneWithLoadingScreen(engine(), "Untitled-Target");
    engine::SceneRegistry::add("Untitled-Target", [](engine::Scene&) {});  // a target that never unloads the page
    frames(2);
    auto* page = engine().findComponent<LoadingScreen>();
    ASSERT_NE(page, nullptr);
    page->totalPerText = 0.001f;  // a new tip every frame, once the first tip's 4.4 s are over
    frames(230);
    std::vector<int> shownTips;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        EXPECT_EQ(text("Text_Main"), "Loading");
        EXPECT_EQ(text("Text_Lower"), page->space + LoadingScreen::texts[static_cast<size_t>(page->selectedText)]);
        shownTips.push_back(page->selectedText);
    }
    for (size_t i = 1; i < shownTips.size(); ++i)
        if (shownTips[i] != 0) {
            EXPECT_NE(shownTips[i], shownTips[i - 1]) << i;
        }
    engine::SceneRegistry::remove("Untitled-Target");
}

TEST_F(LoadingAndShowroomTest, ATrackWithoutShowroomDoesNotKeepThePageUp) {
    User::Instance().userInformation.lastMap = AvailableMaps::KiDemo;  // no showroom, not offered
    openMainMenu(engine());
    frames(30);
    EXPECT_FALSE(loaded(LoadingScreen::kSceneName));
    ASSERT_NE(menuNow(), nullptr);
    EXPECT_TRUE(menuNow()->showroomIsLoaded);
    // The menu asks for a track with no showroom: the one shown stays.
    menuNow()->SetNewShowroomScene(AvailableMaps::KiDemo);
    frames(5);
    EXPECT_TRUE(loaded("Alpha_Map_005_Showroom"));
}

TEST_F(LoadingAndShowroomTest, TheShowroomFollowsTheTrackAndTheReverseSignsTheDirection) {
    openMainMenu(engine());
    frames(30);
    MenuPipeline& m = *menuNow();
    m.EnterMapSelection();
    frames(2);
    ASSERT_TRUE(tap("Dusty Desert"));
    EXPECT_TRUE(loaded("Alpha_Map_006_Showroom"));
    EXPECT_FALSE(loaded("Alpha_Map_005_Showroom"));
    EXPECT_EQ(m.currentShowroomMap, AvailableMaps::Desert);
    EXPECT_FALSE(engine().find(ShowroomScenes::kReverseSignsName));
    tap("reverseDirButton");
    EXPECT_TRUE(engine().find(ShowroomScenes::kReverseSignsName));
    tap("normalDirButton");
    EXPECT_FALSE(engine().find(ShowroomScenes::kReverseSignsName));
    // Choosing the shown track again loads nothing.
    const auto scenesBefore = engine().scenes().loadedScenes().size();
    m.SetNewShowroomScene(AvailableMaps::Desert);
    frames(3);
    EXPECT_EQ(engine().scenes().loadedScenes().size(), scenesBefore);
}

}  // namespace
}  // namespace menu_test
