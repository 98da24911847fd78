// Two link endpoints joined in memory, for tests of everything above the plug-in: no sockets,
// no threads, a settable one-way latency per direction and a settable offset between the two
// endpoints' clocks. Messages become visible to fetchMessages once their latency has passed on
// the pair's clock; the clock synchronisation is the same shortest-round-trip exchange TCP runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/link/LinkPlugin.h"

namespace engine::link {

struct MemoryLinkState;
struct MemoryLinkSide;

class MemoryLinkEndpoint : public LinkPlugin {
public:
    MemoryLinkEndpoint(std::shared_ptr<MemoryLinkState> state, int index);

    bool deviceSupportsBluetooth() override;
    bool bluetoothIsOn() override;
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

    // Test hooks.
    const std::string& address() const;
    std::int64_t nowMs() const;  // this endpoint's clock
    // Bytes handed out by the next fetchMessages exactly as given, after the delivered records:
    // lets a test feed a malformed stream to the reader above.
    void injectRawStream(const Bytes& bytes);
    void setBluetoothOn(bool on);
    void setSupported(bool supported);
    int fetchCount() const { return fetchCount_; }

private:
    void update();
    MemoryLinkSide& self() const;
    MemoryLinkSide& other() const;

    std::shared_ptr<MemoryLinkState> state_;
    int index_;
    int fetchCount_ = 0;
};

class MemoryLinkPair {
public:
    // `clockMs` is the pair's time base (ms since 1970); empty means engine::Clock::Now.
    explicit MemoryLinkPair(std::function<std::int64_t()> clockMs = {});

    std::shared_ptr<MemoryLinkEndpoint> first() const { return first_; }
    std::shared_ptr<MemoryLinkEndpoint> second() const { return second_; }

    void setLatencyMs(std::int64_t oneWayMs) { setLatencyMs(oneWayMs, oneWayMs); }
    void setLatencyMs(std::int64_t firstToSecondMs, std::int64_t secondToFirstMs);
    // The second endpoint's clock reads the first's plus this.
    void setClockOffsetMs(std::int64_t offsetMs);
    // While on, every message sent either way is lost, though both sides stay connected (a gap
    // in the radio link shorter than the heartbeat time-out).
    void setDropping(bool dropping);
    // Both endpoints list each other as paired, as after an earlier connection.
    void pair();
    // The radio link breaks: both sides see the connection lost; nothing in flight arrives.
    void breakLink();

private:
    std::shared_ptr<MemoryLinkState> state_;
    std::shared_ptr<MemoryLinkEndpoint> first_;
    std::shared_ptr<MemoryLinkEndpoint> second_;
};

}  // namespace engine::link
