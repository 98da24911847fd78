// The race interface and the tutorial's screens drawn: every plate where the layout puts it, its
// text readable on it over a bright and a dark backdrop, the driving buttons only in button mode,
// and each tutorial screen in turn (TILTRALLY_TEST_SHOTS keeps the pictures).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/GameBoot.h"
#include "core/RaceController.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/raceui/RaceUiController.h"
#include "frontend/style/FrontendStyle.h"
#include "frontend/tutorial/TutorialController.h"
#include "support/GlMenuFixture.h"
#include "engine/ui/Button.h"

namespace {

using Mode = Settings::SteeringModeSetting;
using Page = TutorialCheckpointType;

class RaceUiPicture : public testsupport::GlMenuFixture {
protected:
    void SetUp() override {
        GlMenuFixture::SetUp();
        if (IsSkipped()) return;
        game::registerGameContent();
    }
    void TearDown() override {
        if (engine_) engine().setTimeScale(1.0f);
        physics_.reset();
        GlMenuFixture::TearDown();
    }
    static bool near(glm::vec4 a, glm::vec4 b, float tolerance = 0.05f) {
        return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance && std::abs(a.z - b.z) < tolerance;
    }

    // The interface alone over a flat backdrop, with the texts a race would write.
    RaceUiController& hud(glm::vec4 backdrop, Mode mode) {
        User::Instance().settings.steeringModeSetting = mode;
        engine::SceneRegistry::add("RaceUiPicture-Backdrop", [backdrop](engine::Scene& scene) {
            auto& root = scene.createObject("Backdrop");
            FrontendStyle::makeCanvas(root, -10);
            FrontendStyle::makePanel(root, "Fill", UiPlace::stretch(), backdrop);
        });
        engine().scenes().load("RaceUiPicture-Backdrop");
        engine().scenes().load("Race-UI", engine::LoadSceneMode::Additive);
        engine().runFrame();
        auto& ui = *engine().find("RaceUI")->getComponent<RaceUiController>();
        ui.ShowRaceUi();
        ui._speedText->setText("123");
        ui._rankText->setText("2. Place");
        ui._totalLap->setText("3");
        return ui;
    }

    bool fontInstalled() const { return engine::Font::defaultFont()->hasOutlines(); }

    std::unique_ptr<engine::PhysicsWorld> physics_;
};

TEST_F(RaceUiPicture, HudPlatesAndButtonsInBothSteeringModes) {
    if (!fontInstalled()) GTEST_SKIP() << "DejaVu Sans not installed";
    for (const glm::vec4 backdrop : {glm::vec4(0.95f, 0.95f, 0.92f, 1.0f), glm::vec4(0.05f, 0.06f, 0.05f, 1.0f)}) {
        for (const Mode mode : {Mode::TOUCHTILT, Mode::ALLBUTTONS}) {
            hud(backdrop, mode);
            const engine::Image shot = render();
            ASSERT_FALSE(shot.empty());
            const bool buttons = mode == Mode::ALLBUTTONS;
            SCOPED_TRACE(std::string(backdrop.x > 0.5f ? "bright" : "dark") + (buttons ? " buttons" : " tilt"));
            // Speed bottom right, place and laps top left: white letters on their plates.
            EXPECT_GT(bright(shot, 1280 - 24 - 270, 24, 1280 - 24, 24 + 112, 0.9f), 400);
            EXPECT_GT(bright(shot, 24, 720 - 24 - 104, 24 + 250, 720 - 24, 0.9f), 300);
            if (backdrop.x > 0.5f) {
                // On a bright track the plate behind the digits is dark.
                EXPECT_LT(at(shot, 1280 - 24 - 260, 24 + 10).x, 0.3f);
            }
            // The pause button top right.
            EXPECT_TRUE(near(at(shot, 1280 - 24 - 6, 720 - 24 - 6),
                             glm::mix(backdrop, FrontendStyle::kSecondary, FrontendStyle::kSecondary.w), 0.06f));
            // A brake button's corner in the lower left, only in button mode.
            const glm::vec4 corner = at(shot, 24 + 4, 24 + 116 + 12 + 4);
            EXPECT_EQ(near(corner, backdrop, 0.03f), !buttons);
            engine().scenes().unload("Race-UI");
        }
    }
    engine::SceneRegistry::remove("RaceUiPicture-Backdrop");
}

// The tutorial's screens on its track: the name page, the welcome, each help page with its text,
// the game screen with the skip button, the skip question and the exit.
TEST_F(RaceUiPicture, EveryTutorialScreen) {
    if (!fontInstalled()) GTEST_SKIP() << "DejaVu Sans not installed";
    physics_ = std::make_unique<engine::PhysicsWorld>(engine());
    engine().scenes().load("Alpha_Map_005_Tutorial");
    TutorialController* t = nullptr;
    for (int i = 0; i < 600 && !(t && t->Started()); ++i) {
        engine().runFrame();
        engine::SceneObject* o = engine().find(TutorialController::kObjectName);
        t = o ? o->getComponent<TutorialController>() : nullptr;
    }
    ASSERT_TRUE(t && t->Started());

    // A page panel sits in the middle; its title is white on it.
    auto expectPage = [&](const char* what) -> engine::Image {
        const engine::Image shot = render(2);
        EXPECT_FALSE(shot.empty()) << what;
        if (shot.empty()) return shot;
        EXPECT_GT(bright(shot, 290, 360 + 40 + 170 - 60, 990, 360 + 40 + 170, 0.9f), 300) << what << ": title";
        EXPECT_GT(bright(shot, 300, 300, 980, 500, 0.85f), 300) << what << ": text";
        return shot;
    };
    expectPage("name page");
    t->nameInputField->activate();
    t->nameInputField->insertText("Kim");
    engine().runFrame();
    t->OnContinueIntro();
    expectPage("welcome");
    t->OnContinueIntro();
    const engine::Image acceleration = expectPage("accelerate");
    // The line between the halves, and the names of the halves.
    EXPECT_GT(at(acceleration, 640, 100).x, 0.55f);
    EXPECT_GT(bright(acceleration, 320 - 120, 24, 320 + 120, 24 + 48, 0.9f), 80);

    t->OnContinueHelpScreen();
    engine().runFrames(3);
    const engine::Image driving = render(2);
    EXPECT_GT(bright(driving, 1280 - 24 - 220, 720 - 24 - 56, 1280 - 24, 720 - 24, 0.9f), 150) << "skip button";
    EXPECT_GT(bright(driving, 280, 720 - 24 - 64 - 60, 1000, 720 - 24 - 64, 0.9f), 150) << "the page's short text";

    for (const Page page : {Page::BREAKING, Page::STEERING, Page::ITEM, Page::DRIFT}) {
        t->NewCheckpointReached(page);
        expectPage(TutorialController::PageText(page));
        t->OnContinueHelpScreen();
        engine().runFrames(2);
    }
    t->LeaveTutorial();
    const engine::Image question = render(2);
    EXPECT_GT(bright(question, 330, 360, 950, 500, 0.85f), 300) << "the skip question";
    EXPECT_GT(bright(question, 640 - 226, 360 - 140 + 18, 640 - 6, 360 - 140 + 18 + 64, 0.9f), 80) << "Yes";

    engine().find("NoButton")->getComponent<engine::Button>()->onClick.invoke();
    t->NewCheckpointReached(Page::FINISH);
    expectPage("finish");
    t->OnContinueHelpScreen();
    const engine::Image exit = render(2);
    EXPECT_GT(bright(exit, 640 - 140, 320 - 32, 640 + 140, 320 + 32, 0.9f), 150) << "the exit button";
}

}  // namespace
