// The connector's waiting routines: connecting, discovery and the two clock synchronisations.
// They wait in real seconds, so a paused race (time scale 0) keeps its link running.
#include "multiplayer/BluetoothConnector.h"

namespace Connectivity {

// The coroutine lives on after the call, so it keeps its own copy of mac for the later onSuccess.
engine::Task BluetoothConnector::establishConnection(std::string mac, int timeout, CallbackFunction_WithString onSuccess,
                                                     CallbackFunction onFailure) {
    bluetoothAPI->connectToDevice(timeout, mac);
    // Polls every half second, starting at once: a timeout of 10 gives k = 0 to 19, the last poll
    // at 9.5 s and onFailure at 10 s. A timeout of 0 or less fails without a poll.
    for (int k = 0; 0.5 * k < timeout; ++k) {
        if (bluetoothAPI->isConnected()) {
            if (onSuccess) onSuccess(mac);
            co_return;
        }
        engine::Log::info("Not working trying again in 0.5s");
        co_await engine::waitRealSeconds(0.5);
    }
    if (onFailure) onFailure();
}

engine::Task BluetoothConnector::discoverNewDevices(double timeout, DiscoveryCallBack onSuccess,
                                                    CallbackFunction onStopped) {
    // A running discovery is stopped first. If the plug-in still reports one afterwards, the
    // routine ends and calls neither callback.
    if (bluetoothAPI->isDiscovering()) bluetoothAPI->stopDiscovery();
    if (bluetoothAPI->isDiscovering()) {
        engine::Log::error("Starting Discovery wasn't possible because Device is already discovering");
        co_return;
    }
    bluetoothAPI->discoverNewDevices();
    for (int k = 0; 0.5 * k < timeout; ++k) {
        const auto devices = MessageProcessingUtils::ConvertDevicesFromStringToDic(bluetoothAPI->getNewDiscoveredDevices());
        // Called on every poll that finds devices, so onSuccess must cope with seeing the same
        // device again.
        if (!devices.empty() && onSuccess) onSuccess(devices);
        co_await engine::waitRealSeconds(0.5);
    }
    bluetoothAPI->stopDiscovery();
    if (onStopped) onStopped();
}

// Only the server starts the synchronisation; both sides then poll once a second for the result. A
// timeout of 5 polls at 0 to 4 s and calls onTimeout at 5 s.
engine::Task BluetoothConnector::syncTimeServer(int timeoutInSeconds, OnTimeSyncSuccessCallback onSuccess,
                                                CallbackFunction onTimeout) {
    bluetoothAPI->syncTime();
    for (int k = 0; k < timeoutInSeconds; ++k) {
        if (bluetoothAPI->timeSyncIsFinished()) {
            if (onSuccess) onSuccess(bluetoothAPI->getTimeSyncResult());
            co_return;
        }
        co_await engine::waitRealSeconds(1.0);
    }
    if (onTimeout) onTimeout();
}

// Waits for a synchronisation the other side started. The time limit is tested before the poll, so
// a timeout of 0 gives up without asking the plug-in.
engine::Task BluetoothConnector::getsyncTimeClient(int timeoutInSeconds, OnTimeSyncSuccessCallback onSuccess,
                                                   CallbackFunction onTimeout) {
    for (int k = 0;; ++k) {
        if (k >= timeoutInSeconds) {
            engine::Log::info("Time sync timed out");
            if (onTimeout) onTimeout();
            co_return;
        }
        engine::Log::info("Waiting for sync to finish");
        if (bluetoothAPI->timeSyncIsFinished()) {
            if (onSuccess) onSuccess(bluetoothAPI->getTimeSyncResult());
            co_return;
        }
        co_await engine::waitRealSeconds(1.0);
    }
}

}  // namespace Connectivity
