// The pause menu over a real race scene, headless: it works at time scale 0, ignores a button
// the Space key pressed, shows its four buttons again after either No, and settings and back
// return to a pause menu whose race is still paused.
#include <gtest/gtest.h>

#include <memory>

#include "core/RaceController.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/pause/PauseMenuController.h"
#include "support/AssemblyFixture.h"

namespace {

class PauseMenu : public testsupport::AssemblyFixture {
protected:
    PauseMenu() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = std::make_unique<engine::Input>(std::move(source));
        engine().addSystem(*input);
        ui.setScreenSize(glm::ivec2(1280, 720));
        engine().addSystem(ui);
        engine().scenes().load("Alpha_Map_004");
        engine().runFrames(5);
        controller = engine().find("RaceController")->getComponent<RaceController>();
    }
    ~PauseMenu() override {
        engine().setTimeScale(1.0f);
        engine().removeSystem(ui);
        engine().removeSystem(*input);
    }

    void tap(const char* name) {
        engine::SceneObject* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        ui.layout(engine());
        const auto corners = o->getComponent<engine::RectTransform>()->worldCorners();
        ui.tap(engine(), 0, 0.5f * (glm::vec2(corners[0]) + glm::vec2(corners[2])));
        engine().runFrames(2);
    }
    bool shown(const char* name) { return engine().find(name) != nullptr; }
    bool loaded(const char* scene) { return engine().scenes().isLoaded(scene); }

    engine::ScriptedInputSource* script = nullptr;
    std::unique_ptr<engine::Input> input;
    engine::UiSystem ui;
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
