// The plug-in wrapper.
#include "multiplayer/BluetoothAPI.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace {

constexpr int kDesktopSdkLevel = 33;  // above 30, so the menu takes the newer permission path
// Android 13 is API level 33, so change this together with the level above.
constexpr const char* kDesktopRelease = "13";

// A function-local static is created on first use, so other static initialisers may call this in
// any order. The reference lets callers replace the plug-in as well as read it.
std::shared_ptr<engine::link::LinkPlugin>& pluginSlot() {
    static std::shared_ptr<engine::link::LinkPlugin> plugin;
    return plugin;
}

BluetoothAPI::PluginFactory& factorySlot() {
    static BluetoothAPI::PluginFactory factory;
    return factory;
}

}  // namespace

// A factory that returns null leaves the slot empty, so the next call asks it again; once a
// plug-in exists the factory is no longer called.
std::shared_ptr<engine::link::LinkPlugin> BluetoothAPI::PluginInstance() {
    auto& plugin = pluginSlot();
    if (!plugin && factorySlot()) plugin = factorySlot()();
    return plugin;
}

// Passing null empties the slot, and the next PluginInstance call goes back to the factory.
// Wrappers made earlier share ownership of the old plug-in and keep using it.
void BluetoothAPI::SetPluginInstance(std::shared_ptr<engine::link::LinkPlugin> plugin) { pluginSlot() = std::move(plugin); }

// Does not touch a plug-in that already exists; the new factory counts only while the slot is
// empty.
void BluetoothAPI::SetPluginFactory(PluginFactory factory) { factorySlot() = std::move(factory); }

BluetoothAPI::BluetoothAPI() : BluetoothAPI(PluginInstance()) {}

// Without a plug-in the object is still usable, but SDKLevel stays 0 and AndroidRelease stays
// empty.
BluetoothAPI::BluetoothAPI(std::shared_ptr<engine::link::LinkPlugin> plugin) : plugin_(std::move(plugin)) {
    if (!plugin_) {
        engine::Log::error("This Platform is not Android");
        return;
    }
    engine::Log::info("BluetoothAPI was created (desktop link plug-in)");
    SDKLevel = kDesktopSdkLevel;
    AndroidRelease = kDesktopRelease;
}

// The guard before plugin_ is dereferenced; it logs the name of the method that was called in
// vain.
bool BluetoothAPI::bound(const char* method) const {
    if (plugin_) return true;
    engine::Log::error("This Platform is not Android ({})", method);
    return false;
}

bool BluetoothAPI::HasPermission(const std::string&) { return true; }

// The && keeps a null plugin_ from being reached, so false means either "no" or "no plug-in".
bool BluetoothAPI::deviceSupportsBluetooth() { return bound("deviceSupportsBluetooth") && plugin_->deviceSupportsBluetooth(); }
bool BluetoothAPI::bluetoothIsOn() { return bound("bluetoothIsOn") && plugin_->bluetoothIsOn(); }
void BluetoothAPI::initBluetoothAdapter() {
    if (bound("initBluetoothAdapter")) plugin_->initBluetoothAdapter();
}
std::optional<std::vector<std::string>> BluetoothAPI::getPairedDevices() {
    // Unbound gives nullopt and not an empty list, so callers must check before they read it.
    return bound("getPairedDevices") ? plugin_->getPairedDevices() : std::nullopt;
}
std::vector<std::string> BluetoothAPI::getNewDiscoveredDevices() {
    return bound("getNewDiscoveredDevices") ? plugin_->getNewDiscoveredDevices() : std::vector<std::string>{};
}
std::string BluetoothAPI::getDeviceName() { return bound("getDeviceName") ? plugin_->getDeviceName() : std::string(); }
void BluetoothAPI::makeDeviceVisible() {
    if (bound("makeDeviceVisible")) plugin_->makeDeviceVisible();
}
void BluetoothAPI::discoverNewDevices() {
    if (!bound("discoverNewDevices")) return;
    const std::string permission = "android.permission.ACCESS_FINE_LOCATION";
    if (!HasPermission(permission)) return;
    plugin_->discoverNewDevices();
}
bool BluetoothAPI::isDiscovering() { return bound("isDiscovering") && plugin_->isDiscovering(); }
void BluetoothAPI::stopDiscovery() {
    if (bound("stopDiscovery")) plugin_->stopDiscovery();
}
void BluetoothAPI::buildServer() {
    if (bound("buildServer")) plugin_->buildServer();
}
// The plug-in takes the address first and the tries second, the reverse of this method. Its result
// is dropped; callers learn the outcome by polling isConnected.
void BluetoothAPI::connectToDevice(int tries, const std::string& mac) {
    engine::Log::info("Trying to connect to device {}", mac);
    if (bound("connectToDevice")) (void)plugin_->connectToDevice(mac, tries);
}
bool BluetoothAPI::isConnected() { return bound("isConnected") && plugin_->isConnected(); }
bool BluetoothAPI::isServer() { return bound("isServer") && plugin_->isServer(); }
void BluetoothAPI::resetConnection() {
    if (bound("resetConnection")) plugin_->resetConnection();
}
void BluetoothAPI::syncTime() {
    if (bound("syncTime")) plugin_->syncTime();
}
bool BluetoothAPI::timeSyncIsFinished() { return bound("timeSyncIsFinished") && plugin_->timeSyncIsFinished(); }
std::int64_t BluetoothAPI::getTimeSyncResult() {
    // This also covers the unbound case: timeSyncIsFinished is false without a plug-in, so the
    // call throws before plugin_ is used.
    if (!timeSyncIsFinished()) throw std::logic_error("timeSync is not finished yet");
    return plugin_->getTimeSyncResult();
}
void BluetoothAPI::sendMessage(const engine::link::Bytes& message) {
    if (bound("sendMessage")) plugin_->sendMessage(message);
}
engine::link::Bytes BluetoothAPI::fetchMessages() {
    return bound("fetchMessages") ? plugin_->fetchMessages() : engine::link::Bytes{};
}
