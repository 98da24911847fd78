#include "frontend/FrontendBoot.h"

#include "core/GameFlowController.h"
#include "core/SceneNames.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/menu/MenuScene.h"

void registerFrontendScenes() { MenuScene::Register(); }

void openMainMenu(engine::Engine& engine) {
    if (!engine.find(GameFlowController::kObjectName))
        engine.createObject(GameFlowController::kObjectName).addComponent<GameFlowController>();
    engine.scenes().loadAsync(SceneNames::mainMenu);
}
