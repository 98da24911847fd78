// The link plug-in over TCP, standing in for the phone's Bluetooth plug-in on the desktop.
// The server listens (on 127.0.0.1 unless opened to the local network) for one peer at a time;
// the client finds it by device address through discovery datagrams and connects. A heartbeat
// notices a lost peer within the peer time-out; clocks are synchronised by timestamp exchanges.
// The polled methods are called on the game's thread; the sockets live on the link's thread.
//
// Who may connect, as with Bluetooth: the server takes a device from its pairing list, or any
// device while it is visible; the client takes only the device whose address it asked for.
#pragma once

#include <memory>

#include "engine/link/DeviceIdentity.h"
#include "engine/link/LinkPlugin.h"
#include "engine/link/PairingList.h"
#include "engine/link/TcpLinkSettings.h"

namespace engine::link {

struct TcpLinkShared;
struct TcpLinkCommand;
class TcpLinkWorker;

class TcpLinkPlugin : public LinkPlugin {
public:
    explicit TcpLinkPlugin(TcpLinkSettings settings = {});
    ~TcpLinkPlugin() override;
    TcpLinkPlugin(const TcpLinkPlugin&) = delete;
    TcpLinkPlugin& operator=(const TcpLinkPlugin&) = delete;

    bool deviceSupportsBluetooth() override { return true; }
    bool bluetoothIsOn() override { return true; }
    void initBluetoothAdapter() override;
    std::optional<std::vector<std::string>> getPairedDevices() override;
    std::vector<std::string> getNewDiscoveredDevices() override;
    std::string getDeviceName() override;
    void makeDeviceVisible() override;
    void discoverNewDevices() override;
    bool isDiscovering() override;
    void stopDiscovery() override;
    void buildServer() override;
    bool connectToDevice(const std::string& address, int tries) override;
    bool isConnected() override;
    bool isServer() override;
    void resetConnection() override;
    void syncTime() override;
    bool timeSyncIsFinished() override;
    std::int64_t getTimeSyncResult() override;
    void sendMessage(const Bytes& record) override;
    Bytes fetchMessages() override;

    const std::string& address() const { return identity_.address; }
    std::int64_t nowMs() const { return settings_.clockMs(); }
    // The round trip of the exchange the last synchronisation kept (its error is at most half
    // of it); -1 before one finished on this side.
    std::int64_t lastSyncRoundTripMs();
    std::uint16_t serverPort();
    // This run links under an address of its own because another process holds the data folder's.
    bool temporaryIdentity() const { return temporaryIdentity_; }

private:
    // On the game's thread at every call: writes the link thread's log lines and remembers peers.
    void service();
    void post(TcpLinkCommand command);
    void ensureStarted();
    // Locks the folder's identity for this process; false when another process holds it.
    bool holdIdentity(const std::filesystem::path& folder);

    TcpLinkSettings settings_;
    DeviceIdentity identity_;
    PairingList pairing_;
    std::shared_ptr<TcpLinkShared> shared_;
    std::unique_ptr<TcpLinkWorker> worker_;
    int identityLock_ = -1;
    bool temporaryIdentity_ = false;
};

}  // namespace engine::link
