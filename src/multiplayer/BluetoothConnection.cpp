#include "multiplayer/BluetoothConnection.h"

#include <stdexcept>
#include <utility>

#include "core/GameFlowController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/RaceResult.h"

namespace {
std::function<void()>& onConnectionLost() {
    thread_local std::function<void()> callback;
    return callback;
}
}  // namespace

void BluetoothConnection::SetOnConnectionLost(std::function<void()> callback) { onConnectionLost() = std::move(callback); }

void BluetoothConnection::onCreate() {
    // A scene that brings its own copy must not take over from the one already watching the link.
    for (BluetoothConnection* other : engine().findComponents<BluetoothConnection>())
        if (other != this && !other->isDestroyed()) {
            object().destroy();
            return;
        }
    if (object().parent() == nullptr) object().keepAcrossScenes();
    RaceTimeSubmitter::Install(this);
}

void BluetoothConnection::onDestroy() {
    if (RaceTimeSubmitter::Installed() == this) RaceTimeSubmitter::Install(nullptr);
}

void BluetoothConnection::SubmitRaceTime(int32_t participantID, int64_t raceTime_ms) {
    if (!_connected || _btConnector == nullptr) {
        engine::Log::warning("Race time of participant {} not sent: the link is down", participantID);
        return;
    }
    _btConnector->sendMessage(MessageStructs::Keys::SUBMIT_RACE_TIME, MessageStructs::RaceResult(participantID, raceTime_ms));
}

void BluetoothConnection::Init() {
    _btConnector = &Connectivity::BluetoothConnector::Instance();
    if (!_btConnector->bt_supported) {
        engine::Log::error("Bluetooth not supported");
        return;
    }
    _btConnector->initBluetooth();
    StopTask(waitTask_);
    waitTask_ = startTask(WaitForConnection());
}

int64_t BluetoothConnection::TimeSyncResult() const {
    if (!_timeSyncSuccessful) throw std::logic_error("Time Sync was not successful yet. Cant get result");
    return _timeSyncResult;
}

engine::Task BluetoothConnection::WaitForConnection() {
    while (!_btConnector->isConnected()) co_await engine::waitRealSeconds(kWaitInterval_s);
    _connected = true;
    _server = _btConnector->isServer();
    // A check left from before a restart may still sleep; two would both report one loss.
    StopTask(checkTask_);
    checkTask_ = startTask(CheckConnection(kCheckInterval_s));
    engine::Log::info("Conntected. I am the {} (BluetoothConnection)", _server ? "Server" : "Client");
    StopTask(pumpTask_);
    pumpTask_ = startTask(_btConnector->listenForMessages(kPumpInterval_s));
    engine::Log::info("Syncing Time");
    StartSync();
}

engine::Task BluetoothConnection::CheckConnection(double interval_s) {
    for (;;) {
        if (!_connected) co_return;
        if (!_btConnector->isConnected()) {
            engine::Log::error("Lost Connection to other Device");
            _connected = false;
            OnConnectionLost();
            co_return;
        }
        co_await engine::waitRealSeconds(interval_s);
    }
}

void BluetoothConnection::OnConnectionLost() {
    // The game flow's results wait and its results listener point into the race scene the page
    // replaces; stop them first, and drop every listener and stored message of the lost link.
    if (engine::SceneObject* holder = engine().find(GameFlowController::kObjectName))
        if (auto* flow = holder->getComponent<GameFlowController>()) {
            flow->stopTask(flow->waitOnEnemiesToFinishGameTask);
            flow->waitOnEnemiesToFinishGameTask = {};
        }
    _btConnector->unregisterAllMessageListenerAndEmptyMessageStorage();
    // A loss during a pause would otherwise leave the page and the menu frozen.
    engine().setTimeScale(1.0f);
    if (onConnectionLost()) onConnectionLost()();
    try {
        engine().scenes().loadAsync(kConnectionLostScene, engine::LoadSceneMode::Single);
    } catch (const std::exception& e) {
        engine::Log::error("BluetoothConnection: {}", e.what());
    }
}

void BluetoothConnection::StartSync() {
    StopTask(syncTask_);
    _timeSyncFailed = false;
    syncTask_ = startTask(SynchroniseClocks());
}

engine::Task BluetoothConnection::SynchroniseClocks() {
    bool done = false;
    const auto success = [this, &done](int64_t result) {
        _timeSyncResult = result;
        _timeSyncSuccessful = true;
        done = true;
        engine::Log::info("Synced Time. Result:{}", result);
    };
    // Without an offset no report, rocket or countdown of the other phone can be placed in time,
    // so one timed-out exchange is not the end of the race: try again before giving up.
    for (int attempt = 0; attempt <= kSyncRetries && !done; ++attempt) {
        if (attempt > 0) engine::Log::warning("BluetoothConnection: clock synchronisation attempt {} of {}", attempt + 1,
                                              kSyncRetries + 1);
        if (_server)
            co_await _btConnector->syncTimeServer(kSyncLimit_s, success,
                                                  [] { engine::Log::error("Server: TimeSync was not successful"); });
        else
            co_await _btConnector->getsyncTimeClient(
                kSyncLimit_s, success, [] { engine::Log::error("Client: Wasn't able to fetch the timeSync result"); });
    }
    if (!done) {
        _timeSyncFailed = true;
        engine::Log::error("BluetoothConnection: TimeSyncFailed after {} attempts", kSyncRetries + 1);
    }
}

void BluetoothConnection::shutdownBluetooth() {
    _connected = false;
    if (_btConnector == nullptr) _btConnector = &Connectivity::BluetoothConnector::Instance();
    _btConnector->resetConnection();
    _timeSyncSuccessful = false;
    _timeSyncFailed = false;
    StopTask(waitTask_);
    StopTask(syncTask_);
    StopTask(checkTask_);
    // Ended here, not at its next wake-up: a link switched off right after never wakes it, and
    // the pump must not outlive the connector it reads.
    StopTask(pumpTask_);
    _btConnector->stopListeningForMessages();
}

void BluetoothConnection::restartBluetooth() {
    shutdownBluetooth();
    waitTask_ = startTask(WaitForConnection());
}

void BluetoothConnection::StopTask(engine::TaskHandle& handle) {
    if (handle.valid()) stopTask(handle);
    handle = {};
}

bool BluetoothConnection::IsWaiting() const { return waitTask_.valid() && isTaskRunning(waitTask_); }
bool BluetoothConnection::IsChecking() const { return checkTask_.valid() && isTaskRunning(checkTask_); }
bool BluetoothConnection::IsSyncing() const { return syncTask_.valid() && isTaskRunning(syncTask_); }

void registerBluetoothConnectionComponent() {
    engine::ComponentRegistry::add(BluetoothConnection::kObjectName,
                                   [](engine::PropertyBag&) { return std::make_unique<BluetoothConnection>(); });
}
