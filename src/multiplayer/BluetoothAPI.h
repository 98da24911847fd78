// The game's gateway to the link plug-in: one method per plug-in method, same names. On the
// desktop the plug-in is engine::link's (TCP by default, an in-memory endpoint in tests), and the
// phone's SDK level and permissions have stand-ins that grant. A wrapper bound to no plug-in
// behaves as the phone game does off its platform: it logs and answers false or nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <functional>
#include <string>
#include <vector>

#include "engine/link/LinkPlugin.h"

class BluetoothAPI {
public:
    // Binds to the process-wide plug-in (PluginInstance).
    BluetoothAPI();
    explicit BluetoothAPI(std::shared_ptr<engine::link::LinkPlugin> plugin);

    // The process-wide plug-in: the one handed over, else the one the handed-over factory makes on
    // first use (the program chooses the link, as it chooses the renderer); none without either.
    static std::shared_ptr<engine::link::LinkPlugin> PluginInstance();
    // Replaces it (tests, tools); wrappers made afterwards bind to the new one.
    static void SetPluginInstance(std::shared_ptr<engine::link::LinkPlugin> plugin);
    // How to make it when first needed; the program sets this at start (the TCP link).
    using PluginFactory = std::function<std::shared_ptr<engine::link::LinkPlugin>()>;
    static void SetPluginFactory(PluginFactory factory);

    int SDKLevel = 0;
    std::string AndroidRelease;

    bool deviceSupportsBluetooth();
    bool bluetoothIsOn();
    void initBluetoothAdapter();
    std::optional<std::vector<std::string>> getPairedDevices();
    std::vector<std::string> getNewDiscoveredDevices();
    std::string getDeviceName();
    void makeDeviceVisible();
    void discoverNewDevices();
    bool isDiscovering();
    void stopDiscovery();
    void buildServer();
    void connectToDevice(int tries, const std::string& mac);
    bool isConnected();
    bool isServer();
    void resetConnection();
    void syncTime();
    bool timeSyncIsFinished();
    // Throws std::logic_error "timeSync is not finished yet" unless timeSyncIsFinished.
    std::int64_t getTimeSyncResult();
    void sendMessage(const engine::link::Bytes& message);
    engine::link::Bytes fetchMessages();

    // Desktop stand-ins for the phone's runtime permissions: always granted.
    static bool HasPermission(const std::string& permission);

private:
    bool bound(const char* method) const;
    std::shared_ptr<engine::link::LinkPlugin> plugin_;
};
