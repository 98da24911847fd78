// The link plug-in: the 20 polled methods the game's wrapper calls. The game polls, the plug-in
// never calls back. Implementations: TcpLinkPlugin (two processes over TCP) and MemoryLinkPair
// (two endpoints in one process, for tests).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::link {

using Bytes = std::vector<std::uint8_t>;

class LinkPlugin {
public:
    virtual ~LinkPlugin() = default;

    virtual bool deviceSupportsBluetooth() = 0;
    virtual bool bluetoothIsOn() = 0;
    virtual void initBluetoothAdapter() = 0;

    // Device lists as [address0, name0, address1, name1, ...]; no paired device gives nothing.
    virtual std::optional<std::vector<std::string>> getPairedDevices() = 0;
    // Every device found since the running (or last) discovery started.
    virtual std::vector<std::string> getNewDiscoveredDevices() = 0;
    virtual std::string getDeviceName() = 0;
    virtual void makeDeviceVisible() = 0;
    virtual void discoverNewDevices() = 0;
    virtual bool isDiscovering() = 0;
    virtual void stopDiscovery() = 0;

    virtual void buildServer() = 0;
    // Starts connecting; the result only says whether the attempt could be started.
    virtual bool connectToDevice(const std::string& address, int tries) = 0;
    virtual bool isConnected() = 0;
    virtual bool isServer() = 0;
    virtual void resetConnection() = 0;

    // Clock synchronisation: once finished, local time = peer time - result (ms).
    virtual void syncTime() = 0;
    virtual bool timeSyncIsFinished() = 0;
    virtual std::int64_t getTimeSyncResult() = 0;

    // One record, delivered whole and in order.
    virtual void sendMessage(const Bytes& record) = 0;
    // The records received since the last call, each as a 4-byte big-endian length and its bytes.
    virtual Bytes fetchMessages() = 0;
};

}  // namespace engine::link
