/*
 * Registers the front end's scenes and opens the menu by way of the loading screen.
 */
#include "frontend/FrontendBoot.h"

#include "core/GameFlowController.h"
#include "core/SceneNames.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/loading/LoadingScreen.h"
#include "frontend/menu/MenuScene.h"
#include "frontend/showroom/ShowroomScenes.h"

void registerFrontendScenes() {
    MenuScene::Register();
    LoadingScreen::Register();
    ShowroomScenes::Register();
}

void openMainMenu(engine::Engine& engine) {
    // The look-up by name keeps a second call from adding another flow object; it has to exist
    // before the menu scene is requested.
    if (!engine.find(GameFlowController::kObjectName))
        engine.createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    // Start-up goes through the loading page, which brings up the menu behind its tips.
    LoadingScreen::LoadNextSceneWithLoadingScreen(engine, SceneNames::mainMenu);
}
