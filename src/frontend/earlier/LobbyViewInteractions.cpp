/*
 * Turns the lobby's button clicks into calls on the shared pipeline and controller, testing each
 * ref first so that a click without its target does nothing. Leaving for the menu instead runs as
 * a frame task of its own.
 */
#include "frontend/earlier/LobbyViewInteractions.h"

#include "engine/core/Engine.h"
#include "frontend/earlier/EarlierSceneLoad.h"
#include "frontend/earlier/InMemoryDatabase.h"
#include "frontend/earlier/LobbyController.h"
#include "frontend/earlier/LobbyViewPipeline.h"

void SelectCarViewInteraction::Bt_selectCar(const std::string& /*vehicleInternalName*/) {
    if (LobbyViewPipeline* pipeline = _lobbyViewPipeline.get()) pipeline->ShowNextView();
}

void SelectCarViewInteraction::Bt_goBack() {
    // The lambda captures nothing because its closure is gone after this statement while the
    // coroutine lives on; the engine is therefore a parameter.
    startTask([](engine::Engine& e) -> engine::Task {
        // Checked before the flag is set, so a failed change leaves no request behind for a later
        // menu.
        if (!earlier_ui::canLoadScene("Menu")) co_return;
        InMemoryDatabase::SceneInit = InMemoryDatabase::SceneInitAction::MENU_ENTER_BLUETOOTH;
        co_await earlier_ui::loadSceneTask(e, "Menu");
    }(engine()));
}

void SelectMapViewInteraction::Bt_SelectMap(const std::string& mapName) {
    if (LobbyController* lobby = _menuInputHandler.get()) lobby->StoreMapName(mapName);
    if (LobbyViewPipeline* pipeline = _lobbyViewPipeline.get()) pipeline->ShowNextView();
}

void SelectMapViewInteraction::Bt_goBack() {
    if (LobbyViewPipeline* pipeline = _lobbyViewPipeline.get()) pipeline->ShowPreviousView();
}

void StartRaceViewInteraction::Bt_StartGame() {
    if (LobbyController* lobby = _menuInputHandler.get()) lobby->Bereit_Multiplayer();
}

void BackToMenuViewInteraction::Bt_goBackToMainMenu() {
    if (LobbyViewPipeline* pipeline = _lobbyViewPipeline.get()) pipeline->bt_goBackToMainMenu();
}
