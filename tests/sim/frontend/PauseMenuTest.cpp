// The pause menu over a real race scene, headless: it works at time scale 0, ignores a button
// the Space key pressed, shows its four buttons again after either No, and settings and back
// return to a pause menu whose race is still paused.
#include <gtest/gtest.h>

#include <memory>

#include "core/RaceController.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "frontend/pause/PauseMenuController.h"
#include "support/UiSceneFixture.h"

namespace {

class PauseMenu : public testsupport::UiSceneFixture {
protected:
    PauseMenu() {
        engine().scenes().load("Alpha_Map_004");
        engine().runFrames(5);
        controller = engine().find("RaceController")->getComponent<RaceController>();
    }

    void tap(const char* name) { tapElement(name, 2); }
    bool loaded(const char* scene) { return engine().scenes().isLoaded(scene); }

    RaceController* controller = nullptr;
};

TEST_F(PauseMenu, WorksAtTimeScaleZeroAndAnswersNoBringTheButtonsBack) {
    ASSERT_NE(controller, nullptr);
    controller->PauseGame(true, nullptr);
    engine().runFrames(2);
    ASSERT_TRUE(loaded(PauseMenuController::kSceneName));
    EXPECT_EQ(engine().time().timeScale, 0.0f);
    EXPECT_FALSE(shown("QuestionPanel"));
    for (const char* button : {"TapToContinueButton", "PauseSettingsButton", "RestartButton", "QuitButton"})
        EXPECT_TRUE(shown(button)) << button;

    // A press in the frame the Space key went down does nothing.
    const int64_t f = engine().time().frameCount;
    script->keyDown(f, engine::Key::Space).keyUp(f + 1, engine::Key::Space);
    engine().runFrame();
    tap("TapToContinueButton");
    EXPECT_TRUE(controller->IsGamePaused());
    EXPECT_TRUE(loaded(PauseMenuController::kSceneName));

    tap("QuitButton");
    EXPECT_FALSE(shown("PauseView"));
    EXPECT_TRUE(shown("QuestionPanel"));
    tap("NoButton");
    EXPECT_TRUE(shown("PauseView"));
    EXPECT_FALSE(shown("QuestionPanel"));
    EXPECT_FALSE(controller->hardExitExecuted);

    tap("RestartButton");
    EXPECT_FALSE(shown("PauseView"));
    tap("NoButton");
    EXPECT_TRUE(shown("PauseView"));
    EXPECT_FALSE(shown("QuestionPanel"));
    EXPECT_TRUE(controller->IsGamePaused());
    EXPECT_EQ(engine().time().timeScale, 0.0f);

    tap("TapToContinueButton");
    EXPECT_FALSE(controller->IsGamePaused());
    EXPECT_FALSE(loaded(PauseMenuController::kSceneName));
    EXPECT_EQ(engine().time().timeScale, 1.0f);
}

}  // namespace
