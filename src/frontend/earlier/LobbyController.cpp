/*
 * Collects ready reports from both sides: one method marks this phone's player and tells the other
 * phone, the other marks the opponent. Whichever report completes the set runs ExecuteLoadingMap,
 * which loads nothing. LoadMap is a separate path that starts the scene load directly.
 */
#include "frontend/earlier/LobbyController.h"

#include "core/RaceParticipant.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "frontend/earlier/EarlierSceneLoad.h"
#include "multiplayer/Basic.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/MessageKeys.h"

void LobbyController::onStart() {
    // The search covers inactive objects, so a hidden overlay is found as well; without one the
    // ref keeps its default.
    if (engine::SceneObject* overlay = engine().findIncludingInactive("UIDebug")) UIDebugInteraction = overlay->ref();
}

bool LobbyController::Bereit_Multiplayer() {
    RaceParticipant* player = lobbyInputStorage.GetPlayer();
    if (player == nullptr) {
        // Nobody registered this phone's player (the ID handshake has not run): a ready report
        // would speak for no one.
        engine::Log::error("lobby: no player registered yet; not ready");
        return false;
    }
    // Set before the check below, which counts this player too; in the reverse order the last one
    // to get ready would not complete the set.
    player->raceState = RaceParticipant::State::READY_TO_LOAD_MAP;
    Connectivity::BluetoothConnector::Instance().sendMessage(MessageStructs::Keys::READY_TO_LOAD_MAP_SERVER,
                                                            MessageStructs::Basic(engine::Clock::Now()));
    if (lobbyInputStorage.AllParticipantsReadyForLoadingMap()) ExecuteLoadingMap();
    return true;
}

bool LobbyController::Command_EnemyReadyToLoadMap() {
    RaceParticipant* enemy = lobbyInputStorage.GetEnemy();
    if (enemy == nullptr) {
        engine::Log::error("lobby: no opponent registered yet");
        return false;
    }
    enemy->raceState = RaceParticipant::State::READY_TO_LOAD_MAP;
    // Only registered participants are counted, so an opponent who is alone in the list already
    // makes everybody ready.
    if (lobbyInputStorage.AllParticipantsReadyForLoadingMap()) ExecuteLoadingMap();
    return true;
}

void LobbyController::ExecuteLoadingMap() { engine::Log::error("lobby gibts nicht mehr"); }

void LobbyController::LoadMap(const std::string& mapName) { startTask(earlier_ui::loadSceneTask(engine(), mapName)); }
