// The settings tabs and credits, the pause menu with both questions, and the results table and
// standings, drawn over a flat backdrop: each page's title and texts are white on their panel
// (TILTRALLY_TEST_SHOTS keeps the pictures).
#include <gtest/gtest.h>

#include "core/GameBoot.h"
#include "core/GameParticipant.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Font.h"
#include "frontend/pause/PauseMenuController.h"
#include "frontend/results/ResultsTable.h"
#include "frontend/settings/SettingsMenuController.h"
#include "frontend/style/FrontendStyle.h"
#include "support/GlMenuFixture.h"

namespace {

// Loads the settings, pause and results scenes in turn over a flat backdrop and counts bright
// pixels in fixed rectangles of each picture. The test drives the pages through their own button
// events and controller methods, then renders and measures. All pages share one engine, so each
// picture depends on the steps before it. The backdrop scene is registered in SetUp and taken out
// again in TearDown.
class MenuScreensPicture : public testsupport::GlMenuFixture {
protected:
    void SetUp() override {
        GlMenuFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this check keeps the lines
        // below from running without a display.
        if (IsSkipped()) return;
        game::registerGameContent();
        engine::SceneRegistry::add("MenuScreensPicture-Backdrop", [](engine::Scene& scene) {
            auto& root = scene.createObject("Backdrop");
            FrontendStyle::makeCanvas(root, -10);
            FrontendStyle::makePanel(root, "Fill", UiPlace::stretch(), glm::vec4(0.35f, 0.55f, 0.30f, 1.0f));
        });
        engine().scenes().load("MenuScreensPicture-Backdrop");
    }
    void TearDown() override {
        // The engine goes down first, while the backdrop's name is still registered. TearDown also
        // runs after a skipped SetUp, when the name was never added.
        GlMenuFixture::TearDown();
        engine::SceneRegistry::remove("MenuScreensPicture-Backdrop");
    }
};

TEST_F(MenuScreensPicture, SettingsTabsCreditsPauseQuestionsResultsAndStandings) {
    if (!engine::Font::defaultFont()->hasOutlines()) GTEST_SKIP() << "DejaVu Sans not installed";
    engine().scenes().load(SettingsMenuController::kSceneName, engine::LoadSceneMode::Additive);
    engine().runFrame();
    auto& settings = *engine().find("SettingsMenu")->getComponent<SettingsMenuController>();
    // Title top left of the panel; the section's texts right of the tabs.
    for (auto* tab : {&settings.profileTabHeaderBt, &settings.audioTabHeaderBt, &settings.graphicsTabHeaderBt,
                      &settings.steeringTabHeaderBt}) {
        (*tab)->onClick.invoke();
        // One frame runs after the click and the second is captured.
        const engine::Image shot = render(2);
        ASSERT_FALSE(shot.empty());
        // Rectangles are left, bottom, right, top, with y counted upwards: in a 720-pixel-high
        // picture, 600..660 is the band 60 to 120 pixels below the top edge.
        EXPECT_GT(bright(shot, 160, 600, 600, 660), 300) << "title";
        EXPECT_GT(bright(shot, 420, 380, 1120, 600), 150) << "section";
    }
    settings.creditsButton->onClick.invoke();
    EXPECT_GT(bright(render(2), 180, 300, 1100, 600), 400) << "credits";
    // The pause rectangle below lies inside the one just used for the credits, so settings text
    // left on screen would be counted there too.
    engine().scenes().unload(SettingsMenuController::kSceneName);

    engine().scenes().load(PauseMenuController::kSceneName, engine::LoadSceneMode::Additive);
    engine().runFrame();
    EXPECT_GT(bright(render(2), 490, 490, 790, 570), 200) << "pause";
    auto& pause = *engine().find("PauseMenu")->getComponent<PauseMenuController>();
    pause.onQuitButtonPressed();
    EXPECT_GT(bright(render(2), 330, 400, 950, 500), 200) << "quit question";
    // Both questions are measured in the same rectangle, so the first must be answered before the
    // second is opened.
    engine().find("NoButton")->getComponent<engine::Button>()->onClick.invoke();
    pause.onRestartButtonPressed();
    EXPECT_GT(bright(render(2), 330, 400, 950, 500), 200) << "restart question";
    engine().scenes().unload(PauseMenuController::kSceneName);

    engine().scenes().load("Race-Results", engine::LoadSceneMode::Additive);
    engine().runFrame();
    auto& table = *engine().find(ResultsTable::kObjectName)->getComponent<ResultsTable>();
    std::vector<GameParticipant> people;
    for (int i = 0; i < 6; ++i)
        people.emplace_back(i, "Driver " + std::to_string(i), RaceParticipant::Purpose::ENEMY_SINGLE_KI,
                            AvailableVehicles::CompactRallyCar, AvailabeMaterials::RED, i);
    table.InitResultsTable("Race Results", RaceResultsThridColumnMode::TIMES, true);
    // Six values, one for each entry in people.
    table.AppendRaceResults(people, {83456, 84000, 85000, 86000, 87000, 88000});
    table.SetPriceMoney(200.0f, 400.0f, "");
    table.ShowNewPersonalBestText();
    const engine::Image results = render(3);
    EXPECT_GT(bright(results, 170, 600, 600, 660), 300) << "results title";
    // The left and right halves are counted separately, so rows filling only one of them fail the
    // test.
    EXPECT_GT(bright(results, 180, 330, 640, 600), 400) << "first part";
    EXPECT_GT(bright(results, 650, 330, 1100, 600), 100) << "second part";
    // Gives 20, 18, 16, 14, 12 and 10 points in list order, with the same time for everyone.
    for (int i = 0; i < 6; ++i) people[static_cast<size_t>(i)].AddPointsAndSetTime(20 - 2 * i, 95000);
    table.InitResultsTable("Tournament Score", RaceResultsThridColumnMode::POINTS, true);
    table.FillRaceResultsTableFromGameParticipants(people);
    EXPECT_GT(bright(render(3), 180, 330, 1100, 600), 400) << "standings";
}

}  // namespace
