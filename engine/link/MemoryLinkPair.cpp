// The in-memory link pair.
#include "engine/link/MemoryLinkPair.h"

#include <algorithm>
#include <deque>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/link/ClockSyncEstimator.h"
#include "engine/link/RecordStream.h"

namespace engine::link {
namespace {

constexpr std::int64_t kVisibleForMs = 120000;    // how long makeDeviceVisible lasts
constexpr std::int64_t kDiscoveryForMs = 12000;   // how long one discovery runs
constexpr std::int64_t kConnectTryMs = 1000;      // one connection try
constexpr int kSyncExchanges = 5;

struct InFlight {
    std::int64_t arrivesAtMs;  // on the pair's clock
    Bytes record;
};

}  // namespace

// What one simulated phone knows. Its times are on the pair's clock, without the endpoint's own
// offset, and -1 in a time field means that nothing is running.
struct MemoryLinkSide {
    std::string address;
    std::string name;
    bool supported = true;
    bool adapterOn = true;
    bool paired = false;
    std::int64_t visibleUntilMs = -1;
    std::int64_t discoveringUntilMs = -1;
    bool discovered = false;
    bool serverBuilt = false;
    bool connected = false;
    bool server = false;
    std::string pendingAddress;
    std::int64_t pendingUntilMs = -1;
    std::deque<InFlight> inbox;
    // Bytes from injectRawStream, which fetchMessages hands out as they are, without a length
    // prefix.
    Bytes raw;
    std::int64_t syncFinishesAtMs = -1;  // pair clock; -1: no synchronisation under way or done
    std::int64_t syncResultMs = 0;
};

// Both endpoints hold this through a shared_ptr, so an endpoint stays usable after the pair object
// is gone.
struct MemoryLinkState {
    std::function<std::int64_t()> clock;
    std::int64_t latencyMs[2] = {0, 0};  // index: sender
    std::int64_t offsetMs[2] = {0, 0};   // index: endpoint
    bool dropping = false;  // the radio fades: every message sent is lost, the link stays up
    MemoryLinkSide sides[2];
    std::int64_t now() const { return clock ? clock() : engine::Clock::Now(); }
};

MemoryLinkEndpoint::MemoryLinkEndpoint(std::shared_ptr<MemoryLinkState> state, int index)
    : state_(std::move(state)), index_(index) {}

MemoryLinkSide& MemoryLinkEndpoint::self() const { return state_->sides[index_]; }
MemoryLinkSide& MemoryLinkEndpoint::other() const { return state_->sides[1 - index_]; }
const std::string& MemoryLinkEndpoint::address() const { return self().address; }
// The endpoint's own clock, offset included. Deadlines and arrival times use state_->now()
// instead, so that both sides can compare them.
std::int64_t MemoryLinkEndpoint::nowMs() const { return state_->now() + state_->offsetMs[index_]; }

// Moves this side's pending connection and discovery forward. There is no thread or timer: time
// only takes effect when a method calls this, so methods that report such state call it first.
void MemoryLinkEndpoint::update() {
    MemoryLinkSide& me = self();
    MemoryLinkSide& peer = other();
    const std::int64_t now = state_->now();
    if (!me.connected && me.pendingUntilMs >= 0) {
        // Needs a peer that has built its server, is still free and has the requested address;
        // being visible is not required. It is tested before the timeout, so a server that is
        // ready at the deadline still gets the connection.
        if (peer.serverBuilt && !peer.connected && peer.address == me.pendingAddress) {
            me.connected = peer.connected = true;
            me.server = false;
            peer.server = true;
            // Connecting also pairs the two sides, and neither resetConnection nor breakLink
            // undoes that.
            me.paired = peer.paired = true;
            me.pendingUntilMs = -1;
        } else if (now >= me.pendingUntilMs) {
            me.pendingUntilMs = -1;
            Log::warning("link: could not connect to {}", me.pendingAddress);
        }
    }
    if (me.discoveringUntilMs >= 0) {
        // Expiry is tested first, so nothing is found at or after the deadline. The discovered
        // flag survives the end of the search, so a peer found earlier stays in the list.
        if (now >= me.discoveringUntilMs) me.discoveringUntilMs = -1;
        else if (peer.visibleUntilMs > now && peer.adapterOn) me.discovered = true;
    }
}

bool MemoryLinkEndpoint::deviceSupportsBluetooth() { return self().supported; }
bool MemoryLinkEndpoint::bluetoothIsOn() { return self().supported && self().adapterOn; }
void MemoryLinkEndpoint::initBluetoothAdapter() { self().adapterOn = self().supported; }
void MemoryLinkEndpoint::setBluetoothOn(bool on) { self().adapterOn = on; }
void MemoryLinkEndpoint::setSupported(bool supported) { self().supported = supported; }

std::optional<std::vector<std::string>> MemoryLinkEndpoint::getPairedDevices() {
    update();
    if (!self().paired) return std::nullopt;
    return std::vector<std::string>{other().address, other().name};
}

std::vector<std::string> MemoryLinkEndpoint::getNewDiscoveredDevices() {
    update();
    if (!self().discovered) return {};
    return {other().address, other().name};
}

std::string MemoryLinkEndpoint::getDeviceName() { return self().name; }
void MemoryLinkEndpoint::makeDeviceVisible() { self().visibleUntilMs = state_->now() + kVisibleForMs; }

void MemoryLinkEndpoint::discoverNewDevices() {
    // Forgets the earlier find, then the update below finds a peer that is already visible at
    // once.
    self().discovered = false;
    self().discoveringUntilMs = state_->now() + kDiscoveryForMs;
    update();
}

bool MemoryLinkEndpoint::isDiscovering() {
    update();
    return self().discoveringUntilMs >= 0;
}

void MemoryLinkEndpoint::stopDiscovery() { self().discoveringUntilMs = -1; }
void MemoryLinkEndpoint::buildServer() { self().serverBuilt = true; }

bool MemoryLinkEndpoint::connectToDevice(const std::string& address, int tries) {
    if (self().connected) return false;
    self().pendingAddress = address;
    // Three tries give 3000 ms; zero or a negative count still gives one try of 1000 ms. Calling
    // again while an attempt is pending replaces its address and deadline.
    self().pendingUntilMs = state_->now() + std::max(1, tries) * kConnectTryMs;
    update();
    return true;
}

bool MemoryLinkEndpoint::isConnected() {
    update();
    return self().connected;
}

bool MemoryLinkEndpoint::isServer() { return self().connected && self().server; }

void MemoryLinkEndpoint::resetConnection() {
    MemoryLinkSide& me = self();
    if (me.connected) {
        // The peer loses the connection too but keeps its serverBuilt, so it can accept again
        // right away. This side drops its own and must call buildServer before it can accept.
        other().connected = false;
        other().inbox.clear();
        other().syncFinishesAtMs = -1;
    }
    me.connected = me.server = me.serverBuilt = false;
    me.pendingUntilMs = -1;
    me.inbox.clear();
    me.syncFinishesAtMs = -1;
}

void MemoryLinkEndpoint::syncTime() {
    update();
    if (!self().connected) {
        Log::error("link: cannot synchronise clocks without a connection");
        return;
    }
    // The exchanges as they would run: a request takes the outward latency, the reply the return one.
    const std::int64_t out = state_->latencyMs[index_];
    const std::int64_t back = state_->latencyMs[1 - index_];
    const std::int64_t start = state_->now();
    ClockSyncEstimator estimator;
    for (int i = 0; i < kSyncExchanges; ++i) {
        // With out 30, back 50, start 1000 and a peer clock 500 ahead, the first sample is 1000,
        // 1530, 1080. The round trip is 80 and the offset 1530 - 1040 = 490: unequal legs shift it
        // by half their difference. The round trips are all equal, so the first sample is the one
        // kept.
        const std::int64_t sentAt = start + i * (out + back);
        estimator.addSample(sentAt + state_->offsetMs[index_], sentAt + out + state_->offsetMs[1 - index_],
                            sentAt + out + back + state_->offsetMs[index_]);
    }
    const std::int64_t done = start + kSyncExchanges * (out + back);
    self().syncFinishesAtMs = done;
    self().syncResultMs = estimator.offsetMs();
    // Continuing those numbers, this side finishes at 1000 + 5 * 80 = 1400 and the peer at 1430.
    other().syncFinishesAtMs = done + out;  // the result travels to the peer
    // Negated because the peer measures the other way round: 490 here is -490 there, so local time
    // = peer time - result holds on both sides.
    other().syncResultMs = -estimator.offsetMs();
}

bool MemoryLinkEndpoint::timeSyncIsFinished() {
    return self().syncFinishesAtMs >= 0 && state_->now() >= self().syncFinishesAtMs;
}

// Returns 0 while unfinished, which can also be a real result; timeSyncIsFinished tells the two
// apart.
std::int64_t MemoryLinkEndpoint::getTimeSyncResult() { return timeSyncIsFinished() ? self().syncResultMs : 0; }

void MemoryLinkEndpoint::sendMessage(const Bytes& record) {
    update();
    if (!self().connected) {
        Log::warning("link: message of {} bytes dropped, not connected", record.size());
        return;
    }
    if (state_->dropping) return;
    // The arrival time is fixed at sending, so a later setLatencyMs does not affect messages
    // already under way.
    other().inbox.push_back({state_->now() + state_->latencyMs[index_], record});
}

Bytes MemoryLinkEndpoint::fetchMessages() {
    ++fetchCount_;
    update();
    Bytes out;
    const std::int64_t now = state_->now();
    auto& inbox = self().inbox;
    // Stops at the first record not yet due, which keeps the sending order. A record sent at 0
    // with 100 ms latency holds back one sent at 10 with 20 ms: the second is due at 30 but comes
    // out at 100.
    while (!inbox.empty() && inbox.front().arrivesAtMs <= now) {
        appendLengthPrefixed(out, inbox.front().record);
        inbox.pop_front();
    }
    out.insert(out.end(), self().raw.begin(), self().raw.end());
    self().raw.clear();
    return out;
}

void MemoryLinkEndpoint::injectRawStream(const Bytes& bytes) {
    self().raw.insert(self().raw.end(), bytes.begin(), bytes.end());
}

MemoryLinkPair::MemoryLinkPair(std::function<std::int64_t()> clockMs) : state_(std::make_shared<MemoryLinkState>()) {
    state_->clock = std::move(clockMs);
    state_->sides[0].address = "02:00:00:00:00:0A";
    state_->sides[0].name = "Memory Phone A";
    state_->sides[1].address = "02:00:00:00:00:0B";
    state_->sides[1].name = "Memory Phone B";
    first_ = std::make_shared<MemoryLinkEndpoint>(state_, 0);
    second_ = std::make_shared<MemoryLinkEndpoint>(state_, 1);
}

void MemoryLinkPair::setLatencyMs(std::int64_t firstToSecondMs, std::int64_t secondToFirstMs) {
    // Negative latencies become 0, so no message is due before it was sent.
    state_->latencyMs[0] = std::max<std::int64_t>(0, firstToSecondMs);
    state_->latencyMs[1] = std::max<std::int64_t>(0, secondToFirstMs);
}

void MemoryLinkPair::setDropping(bool dropping) { state_->dropping = dropping; }

// Only the second endpoint's clock is shifted, so the first should measure about offsetMs and the
// second about its negative.
void MemoryLinkPair::setClockOffsetMs(std::int64_t offsetMs) { state_->offsetMs[1] = offsetMs; }

void MemoryLinkPair::pair() { state_->sides[0].paired = state_->sides[1].paired = true; }

// Unlike resetConnection, this leaves serverBuilt and pending attempts alone on both sides, so a
// side that had built its server can be connected to again without another buildServer.
void MemoryLinkPair::breakLink() {
    for (auto& side : state_->sides) {
        side.connected = false;
        side.inbox.clear();
        side.syncFinishesAtMs = -1;
    }
}

}  // namespace engine::link
