#include "core/MapLoadingHelper.h"

#include "core/IRaceController.h"
#include "core/IRaceLink.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothConnector.h"

void MapLoadingHelper::onStart() {
    // Only a two-player race has a link; a single race must not bring the link up to listen.
    if (engine().find(IRaceLink::kObjectName) == nullptr) return;
    Connectivity::BluetoothConnector::Instance().registerMessageListenerForKey(
        MessageStructs::keyByte(MessageStructs::Keys::READY_TO_START_COUNTDOWN), [] {
            if (!engine::Engine::hasCurrent()) return;
            engine::SceneObject* holder = engine::Engine::current().find(IRaceController::kObjectName);
            if (holder == nullptr) return;
            if (auto* controller = holder->getComponent<IRaceController>()) controller->CheckForCountdownStart();
        });
}
