/*
 * Checks each frame for the automatic first showing and for the key; both go through Toggle, which
 * decides by whether the overlay scene is loaded.
 */
#include "testbench/DebugOverlayToggle.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "testbench/UI_Controller_Debug.h"

void DebugOverlayToggle::onFrame() {
    if (showAtStart && !shownOnce_ && engine().find("RaceController") != nullptr) {
        // Set even if the overlay is already loaded, so closing it later does not make it open
        // again by itself.
        shownOnce_ = true;
        if (!engine().scenes().isLoaded(UI_Controller_Debug::kSceneName)) Toggle();
    }
    const engine::Input* input = engine().findSystem<engine::Input>();
    if (input != nullptr && input->state().getKeyDown(engine::Key::F3)) Toggle();
}

bool DebugOverlayToggle::Toggle() {
    if (engine().find("RaceController") == nullptr) return false;
    auto& scenes = engine().scenes();
    if (scenes.isLoaded(UI_Controller_Debug::kSceneName))
        scenes.unload(UI_Controller_Debug::kSceneName);
    else
        scenes.loadAsync(UI_Controller_Debug::kSceneName, engine::LoadSceneMode::Additive);
    return true;
}
