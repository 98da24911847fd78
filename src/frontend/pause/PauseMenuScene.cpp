/*
 * Assembles the pause screen in code and registers it under the controller's scene name, so that
 * loading that scene runs Build. Build makes the canvas, the dimming panel and the view with its
 * buttons, and stores references to them in the controller, whose onStart later adds the click
 * listeners.
 */
#include "frontend/pause/PauseMenuScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "frontend/menu/QuestionPanel.h"
#include "frontend/pause/PauseMenuController.h"
#include "frontend/style/FrontendStyle.h"

namespace {
constexpr int kSortingOrder = 40;  // over the race, its interface and the results
}

void PauseMenuScene::Build(engine::Scene& scene) {
    using S = FrontendStyle;
    engine::SceneObject& root = scene.createObject("PauseMenu");
    S::makeCanvas(root, kSortingOrder);
    S::makePanel(root, "Dim", UiPlace::stretch(), glm::vec4(0.0f, 0.0f, 0.0f, 0.5f));
    auto& pause = root.addComponent<PauseMenuController>();

    const float width = S::kButtonWidth + 120.0f;
    auto& view = S::makePanel(root, "PauseView", UiPlace::at({0.5f, 0.5f}, {0.0f, 0.0f}, {width + 2 * S::kPadding, 420.0f}));
    pause.pauseView = view.object().ref();
    S::makeTitle(view.object(), "PauseTitle", "Pause", 64.0f, S::TextRole::Title);
    const glm::vec2 size(width, S::kButtonHeight);
    auto button = [&](const char* name, const char* label, int index, S::ButtonRole role) {
        // Offsets run down from the view's top edge: index 0 sits at -84, and each further index
        // lies one button height plus one gap lower.
        const float y = -84.0f - index * (S::kButtonHeight + S::kGap);
        return &S::makeButton(view.object(), name, label, UiPlace{{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y}, size}, role);
    };
    pause._tapToContinueBtn = button("TapToContinueButton", "Continue", 0, S::ButtonRole::Primary);
    pause._settingsBtn = button("PauseSettingsButton", "Settings", 1, S::ButtonRole::Secondary);
    pause._restartBtn = button("RestartButton", "Restart race", 2, S::ButtonRole::Secondary);
    pause._quitBtn = button("QuitButton", "Quit to menu", 3, S::ButtonRole::Secondary);
    // A child of the root and not of the view, because the controller hides the view while the
    // question is shown.
    pause._questionPanel = &QuestionPanel::Build(root);
}

void PauseMenuScene::Register() {
    if (!engine::SceneRegistry::has(PauseMenuController::kSceneName))
        engine::SceneRegistry::add(PauseMenuController::kSceneName, [](engine::Scene& scene) { Build(scene); });
}
