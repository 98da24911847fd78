// The empty stand-in for the pause menu scene.
#include "core/PauseMenuPlaceholder.h"

#include "core/RaceController.h"
#include "engine/core/Scene.h"

void registerPauseMenuPlaceholder() {
    if (engine::SceneRegistry::has(RaceController::kPauseMenuScene)) return;
    engine::SceneRegistry::add(RaceController::kPauseMenuScene, [](engine::Scene&) {});
}
