// The connector: construction, pass-through, devices, permissions and sending.
#include "multiplayer/BluetoothConnector.h"

#include "engine/core/Engine.h"

namespace Connectivity {

std::unique_ptr<BluetoothConnector> BluetoothConnector::_instance;
bool BluetoothConnector::alreadyInstatiated = false;

// The flag goes up only after the constructor has returned, so a constructor that throws leaves
// the pointer empty and the flag down, and the next call tries again.
BluetoothConnector& BluetoothConnector::Instance() {
    if (!_instance) {
        _instance.reset(new BluetoothConnector());
        alreadyInstatiated = true;
    }
    return *_instance;
}

// A reference kept from Instance() is dead after this; callers must fetch a new one.
void BluetoothConnector::ResetInstance() {
    _instance.reset();
    alreadyInstatiated = false;
}

// The wrapper has to exist before it can be asked for support. The answer is taken once, so
// bt_supported keeps this value for the life of the instance.
BluetoothConnector::BluetoothConnector() {
    engine::Log::info("BluetoothConnector was instantiated");
    bluetoothAPI = std::make_unique<BluetoothAPI>();
    bt_supported = bluetoothAPI->deviceSupportsBluetooth();
}

// With no engine running the frame is 0. Since frameOfLastMessageFetch starts at -1, the first
// fetch still goes through and later ones are skipped.
std::int64_t BluetoothConnector::currentFrame() const {
    return engine::Engine::hasCurrent() ? engine::Engine::current().time().frameCount : 0;
}

void BluetoothConnector::initBluetooth() { bluetoothAPI->initBluetoothAdapter(); }
bool BluetoothConnector::bluetoothIsOn() { return bluetoothAPI->bluetoothIsOn(); }
std::string BluetoothConnector::GetDeviceName() { return bluetoothAPI->getDeviceName(); }
void BluetoothConnector::makeDeviceVisible() { bluetoothAPI->makeDeviceVisible(); }
void BluetoothConnector::stopDiscovery() { bluetoothAPI->stopDiscovery(); }
bool BluetoothConnector::isConnected() { return bluetoothAPI->isConnected(); }
bool BluetoothConnector::isServer() { return bluetoothAPI->isServer(); }
void BluetoothConnector::resetConnection() { bluetoothAPI->resetConnection(); }

// No answer from the plug-in and no paired devices both reach the caller as an empty list.
std::vector<ObjectModel::BluetoothDevice> BluetoothConnector::getPairedDevices() {
    const auto flat = bluetoothAPI->getPairedDevices();
    if (!flat) {
        engine::Log::info("No Paired devices found");
        return {};
    }
    return MessageProcessingUtils::ConvertDevicesFromStringToDic(*flat);
}

// With the adapter off nothing happens and the caller is not told.
void BluetoothConnector::buildServer() {
    if (bluetoothAPI->bluetoothIsOn()) bluetoothAPI->buildServer();
}

// Starts the attempt with a fixed timeout of 10 and returns without waiting; establishConnection
// is the routine that follows an attempt to its end.
void BluetoothConnector::connectToDevice(const std::string& mac) { bluetoothAPI->connectToDevice(10, mac); }

bool BluetoothConnector::HasPermissionToDiscover() const {
    return BluetoothAPI::HasPermission("android.permission.ACCESS_FINE_LOCATION");
}
void BluetoothConnector::AskPermissionToDiscover() {}
bool BluetoothConnector::HasPermissionBluetoothConnect() const {
    return BluetoothAPI::HasPermission("android.permission.BLUETOOTH_CONNECT");
}
// The grant is reported from inside this call, before it returns, so the caller's state must be
// ready beforehand. The two denial callbacks are not used.
void BluetoothConnector::AskPermissionBluetoothConnect(const PermissionCallbacks& callbacks) {
    if (callbacks.granted) callbacks.granted("android.permission.BLUETOOTH_CONNECT");
}
bool BluetoothConnector::HasPermissionBluetoothScan() const {
    return BluetoothAPI::HasPermission("android.permission.BLUETOOTH_SCAN");
}
void BluetoothConnector::AskPermissionBluetoothScan() {}

}  // namespace Connectivity
