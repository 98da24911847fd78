/*
 * Connects the pause buttons to the race controller, the settings scene and the yes/no panel.
 * onStart looks up the controller and adds the click listeners; continuing acts at once, while
 * quitting and restarting swap the pause view for a question and act from its Yes callback. A
 * click is ignored in a frame in which Space went down.
 */
#include "frontend/pause/PauseMenuController.h"

#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "frontend/menu/QuestionPanel.h"

void PauseMenuController::onStart() {
    engine::SceneObject* holder = engine().find("RaceController");
    // A missing object or component leaves the reference empty; that is logged, and the handlers
    // check the reference before they use it.
    _raceController = engine::ComponentRef<RaceController>(holder ? holder->getComponent<RaceController>() : nullptr);
    if (!_raceController.get()) engine::Log::error("RaceController not found");
    if (QuestionPanel* panel = _questionPanel.get()) panel->Hide();
    if (engine::Button* b = _tapToContinueBtn.get()) b->onClick.addListener([this] { OnTapToContinue(); });
    if (engine::Button* b = _settingsBtn.get()) b->onClick.addListener([this] { onSettingsButtonPressed(); });
    if (engine::Button* b = _quitBtn.get()) b->onClick.addListener([this] { onQuitButtonPressed(); });
    if (engine::Button* b = _restartBtn.get()) b->onClick.addListener([this] { onRestartButtonPressed(); });
}

bool PauseMenuController::SpaceWentDown() const {
    const engine::Input* input = engine().findSystem<engine::Input>();
    // Without an input system this is false, so clicks still count.
    return input && input->getKeyDown(engine::Key::Space);
}

void PauseMenuController::SetPauseView(bool on) {
    if (engine::SceneObject* view = pauseView.get()) view->setActive(on);
}

void PauseMenuController::OnTapToContinue() {
    if (SpaceWentDown()) return;
    if (RaceController* controller = _raceController.get()) controller->UnPauseGame(true);
}

void PauseMenuController::onSettingsButtonPressed() {
    if (SpaceWentDown()) return;
    engine::SceneManager& scenes = engine().scenes();
    // Checked before anything is unloaded, since otherwise the pause menu would go away with no
    // settings scene to take its place.
    if (!engine::SceneRegistry::has(RaceController::kSettingsMenuScene)) {
        engine::Log::error("PauseMenu: there is no settings scene");
        return;
    }
    // Additive loading keeps the race scene loaded, and the check avoids a second copy of the
    // settings.
    if (!scenes.isLoaded(RaceController::kSettingsMenuScene))
        scenes.loadAsync(RaceController::kSettingsMenuScene, engine::LoadSceneMode::Additive);
    scenes.unloadAsync(kSceneName);
}

void PauseMenuController::onQuitButtonPressed() {
    if (SpaceWentDown()) return;
    QuestionPanel* panel = _questionPanel.get();
    if (!panel) return;
    // Hidden only once the panel is known to exist, or the player would be left with neither view
    // nor question. No brings the view back; Yes leaves it hidden.
    SetPauseView(false);
    panel->Fill(
        kQuitQuestion, "Yes", "No",
        [this] {
            if (RaceController* controller = _raceController.get()) controller->OnHardExitGame();
        },
        [this] { SetPauseView(true); });
    panel->Show();
}

void PauseMenuController::onRestartButtonPressed() {
    if (SpaceWentDown()) return;
    QuestionPanel* panel = _questionPanel.get();
    if (!panel) return;
    SetPauseView(false);
    // Filling replaces the quit question's texts and callbacks, as both questions share this one
    // panel.
    panel->Fill(
        kRestartQuestion, "Yes", "No",
        [this] {
            if (RaceController* controller = _raceController.get()) controller->OnRestartRace();
        },
        [this] {
            SetPauseView(true);
            if (QuestionPanel* p = _questionPanel.get()) p->Hide();
        });
    panel->Show();
}
