/*
 * Swaps sub-menus under the controller's own object: SwitchToMenu builds the new one from its
 * template, then destroys the one before and remembers the new one in currentMenu. Sub-menus call
 * back in through Instance, which is set in onStart and cleared in onDestroy.
 */
#include "frontend/earlier/MasterMenuController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/earlier/EarlierSceneLoad.h"
#include "frontend/earlier/InMemoryDatabase.h"

void MasterMenuController::onStart() {
    if (engine::SceneObject* overlay = engine().findIncludingInactive("UIDebug")) uiDebugInteraction = overlay->ref();
    // Set before the first SwitchToMenu, so the sub-menu made there can already reach the
    // controller through menu().
    Instance = this;
    if (InMemoryDatabase::TakeSceneInit() == InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH)
        SwitchToMenu(menuMultiplayer);
    else
        SwitchToMenu(menuMain);
}

void MasterMenuController::onDestroy() {
    // Clears the pointer only if it is still this controller's, so one that has since taken over
    // stays registered.
    if (Instance == this) Instance = nullptr;
}

void MasterMenuController::SwitchToMenu(const std::string& menuTemplate) {
    // Checked before anything is touched: an empty or unknown path leaves the current sub-menu
    // standing.
    if (menuTemplate.empty() || !engine::Resources::exists(menuTemplate)) {
        engine::Log::error("master menu: no sub-menu template \"{}\"", menuTemplate);
        return;
    }
    engine::SceneObject& made = engine::Resources::instantiate(menuTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &object());
    made.setSiblingIndex(object().childCount());
    if (engine::SceneObject* previous = currentMenu.get()) previous->destroy();
    currentMenu = made.ref();
}

void MasterMenuController::EnterAlphaMainMenu() {
    if (earlier_ui::canLoadScene("UI-Alpha")) engine().scenes().loadAsync("UI-Alpha", engine::LoadSceneMode::Single);
}
void MasterMenuController::LoadLobbyScene() { startTask(earlier_ui::loadSceneTask(engine(), "Lobby")); }
void MasterMenuController::LoadSingleplayerDemo() { startTask(earlier_ui::loadSceneTask(engine(), "Versus_Demo_Alpha")); }
