// The TCP link plug-in: the game-thread side.
#include "engine/link/TcpLinkPlugin.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/link/DeviceAddress.h"
#include "engine/link/TcpLinkWorker.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StorageError.h"

namespace engine::link {
namespace {

// Gives the game thread its view of the link and leaves the network work to a TcpLinkWorker on its
// own thread. The two sides meet in TcpLinkShared: calls here queue commands and wake the worker,
// and queries read the state it holds, all under one mutex. Most calls first run service, which
// brings the worker's log lines and newly linked peers over to this thread. The constructor
// settles clock, identity and pairings before a worker exists; the first command or the adapter's
// initialisation starts it.
std::int64_t steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// engine::Clock::Now may read the engine's simulated time, which only the game's thread may touch;
// the link thread stamps with a steady clock that starts where Clock::Now stands now.
std::function<std::int64_t()> anchoredClock() {
    // If Clock::Now gives 1000000 while the steady clock gives 400, the base is 999600, and a
    // steady reading of 450 later yields 1000050.
    const std::int64_t base = engine::Clock::Now() - steadyMs();
    return [base] { return base + steadyMs(); };
}

std::filesystem::path linkFolder(const std::filesystem::path& configured) {
    if (!configured.empty()) return configured;
    try {
        return storage::DataFolder::sub("link");
    } catch (const storage::StorageError& e) {
        Log::error("link: no data folder ({}); identity and pairings are not kept", e.what());
        // The empty path tells the constructor to make up an identity and to load no pairings.
        return {};
    }
}

}  // namespace

TcpLinkPlugin::TcpLinkPlugin(TcpLinkSettings settings)
    : settings_(std::move(settings)), pairing_(std::filesystem::path()), shared_(std::make_shared<TcpLinkShared>()) {
    // The clock is anchored here, in the constructor, so that Clock::Now is read on the
    // constructing thread and not on the link thread.
    if (!settings_.clockMs) settings_.clockMs = anchoredClock();
    settings_.folder = linkFolder(settings_.folder);
    if (settings_.folder.empty()) {
        identity_ = {randomDeviceAddress(), sanitizeDeviceName(settings_.deviceName)};
        if (identity_.name.empty()) identity_.name = "Tiltrally";
    } else {
        identity_ = DeviceIdentity::loadOrCreate(settings_.folder, settings_.deviceName);
        // The lock is taken before the pairing list is loaded, so an instance that fails to get it
        // leaves the other game's list unread and unwritten.
        if (holdIdentity(settings_.folder)) {
            pairing_ = PairingList(settings_.folder / "paired_devices.json");
            pairing_.load();
        } else {
            // Another game process on this data folder holds the identity: linking to it under the
            // same address would be linking to oneself. This one takes an address for this run only.
            identity_.address = randomDeviceAddress();
            identity_.name += "-2";
            temporaryIdentity_ = true;
            Log::warning("link: the data folder's identity is in use by another game; linking as {} for this run",
                         identity_.address);
        }
    }
    // The worker gets its own set of paired addresses because pairing_ belongs to this thread. No
    // lock is needed yet, as no worker has been started.
    for (const auto& device : pairing_.devices()) shared_->pairedAddresses.insert(device.address);
}

TcpLinkPlugin::~TcpLinkPlugin() {
    worker_.reset();  // joins the link thread before the shared state goes
    // With the thread joined, this last pass still writes out its final log lines and remembers
    // peers that linked just before the end.
    service();
    // Closing the descriptor gives up the lock, so the next game can take over the identity.
    if (identityLock_ >= 0) ::close(identityLock_);
}

bool TcpLinkPlugin::holdIdentity(const std::filesystem::path& folder) {
    // The lock goes with the process, however it ends (a killed game leaves no stale lock).
    identityLock_ = ::open((folder / "device.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (identityLock_ < 0) return true;  // a folder that cannot hold a lock file cannot be shared either
    // LOCK_NB makes the call return at once when the lock is taken, instead of holding up the
    // start until the other game ends.
    if (::flock(identityLock_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(identityLock_);
    identityLock_ = -1;
    return false;
}

void TcpLinkPlugin::ensureStarted() {
    // Later calls find the worker in place, so settings and identity are handed over only once.
    if (!worker_) worker_ = std::make_unique<TcpLinkWorker>(settings_, PeerHello{identity_.address, identity_.name}, shared_);
}

// Queues a command for the worker, starting it if needed. The mutex is not recursive, so callers
// must have released it before they get here.
void TcpLinkPlugin::post(TcpLinkCommand command) {
    ensureStarted();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->commands.push_back(std::move(command));
    }
    // The wake comes after the command is queued and the lock released, so the worker can find it
    // and take the mutex straight away.
    worker_->wake();
}

void TcpLinkPlugin::service() {
    std::deque<std::pair<LogLevel, std::string>> logs;
    std::vector<PeerHello> linked;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapping keeps the locked section short; the logging and the saving of the pairing list
        // happen afterwards, without making the link thread wait for the disk.
        logs.swap(shared_->logs);
        linked.swap(shared_->linkedPeers);
    }
    for (const auto& [level, text] : logs) Log::write(level, text);
    if (linked.empty()) return;
    for (const auto& peer : linked) pairing_.remember(peer.address, peer.name);
    // Newly remembered peers are passed back to the worker's set. This only adds, so an address
    // pushed off the full pairing list stays in the set for this run.
    std::lock_guard lock(shared_->mutex);
    for (const auto& device : pairing_.devices()) shared_->pairedAddresses.insert(device.address);
}

void TcpLinkPlugin::initBluetoothAdapter() {
    ensureStarted();
    service();
}

std::optional<std::vector<std::string>> TcpLinkPlugin::getPairedDevices() {
    service();
    if (pairing_.devices().empty()) return std::nullopt;
    // Each device takes two neighbouring entries, address then name, so two devices give four
    // strings.
    std::vector<std::string> flat;
    for (const auto& device : pairing_.devices()) {
        flat.push_back(device.address);
        flat.push_back(device.name);
    }
    return flat;
}

std::vector<std::string> TcpLinkPlugin::getNewDiscoveredDevices() {
    service();
    std::lock_guard lock(shared_->mutex);
    std::vector<std::string> flat;
    for (const auto& device : shared_->discovered) {
        flat.push_back(device.address);
        flat.push_back(device.name);
    }
    return flat;
}

std::string TcpLinkPlugin::getDeviceName() { return identity_.name; }

void TcpLinkPlugin::makeDeviceVisible() {
    service();
    post({TcpLinkCommand::Kind::MakeVisible});
}

void TcpLinkPlugin::discoverNewDevices() {
    service();
    {
        std::lock_guard lock(shared_->mutex);
        // Set here rather than left to the worker, so isDiscovering is already true when this call
        // returns and results of an earlier search are gone.
        shared_->discovering = true;
        shared_->discovered.clear();
    }
    post({TcpLinkCommand::Kind::Discover});
}

bool TcpLinkPlugin::isDiscovering() {
    service();
    std::lock_guard lock(shared_->mutex);
    return shared_->discovering;
}

void TcpLinkPlugin::stopDiscovery() {
    service();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->discovering = false;
    }
    post({TcpLinkCommand::Kind::StopDiscovery});
}

void TcpLinkPlugin::buildServer() {
    service();
    post({TcpLinkCommand::Kind::Listen});
}

bool TcpLinkPlugin::connectToDevice(const std::string& address, int tries) {
    service();
    if (!isValidDeviceAddress(address)) {
        Log::error("link: '{}' is not a device address", address);
        return false;
    }
    post({TcpLinkCommand::Kind::Connect, address, tries});
    // True means only that the request was queued; whether the link came about shows later in
    // isConnected.
    return true;
}

bool TcpLinkPlugin::isConnected() {
    service();
    std::lock_guard lock(shared_->mutex);
    return shared_->connected;
}

bool TcpLinkPlugin::isServer() {
    service();
    std::lock_guard lock(shared_->mutex);
    return shared_->connected && shared_->server;
}

void TcpLinkPlugin::resetConnection() {
    service();
    {
        std::lock_guard lock(shared_->mutex);
        // Cleared at once, so the caller sees the link as down and gets no old messages even
        // before the worker has handled the reset.
        shared_->connected = shared_->server = false;
        shared_->syncFinished = false;
        shared_->inbox.clear();
    }
    post({TcpLinkCommand::Kind::Reset});
}

void TcpLinkPlugin::syncTime() {
    service();
    {
        std::lock_guard lock(shared_->mutex);
        // Clearing the flag before the request keeps a caller that polls from taking the previous
        // result for the new one.
        shared_->syncFinished = false;
    }
    post({TcpLinkCommand::Kind::SyncTime});
}

bool TcpLinkPlugin::timeSyncIsFinished() {
    service();
    std::lock_guard lock(shared_->mutex);
    return shared_->syncFinished;
}

std::int64_t TcpLinkPlugin::getTimeSyncResult() {
    service();
    std::lock_guard lock(shared_->mutex);
    // Zero can also be a real offset, so timeSyncIsFinished has to be asked to tell it from no
    // result.
    return shared_->syncFinished ? shared_->syncResultMs : 0;
}

std::int64_t TcpLinkPlugin::lastSyncRoundTripMs() {
    std::lock_guard lock(shared_->mutex);
    return shared_->syncRoundTripMs;
}

std::uint16_t TcpLinkPlugin::serverPort() {
    std::lock_guard lock(shared_->mutex);
    return shared_->serverPort;
}

void TcpLinkPlugin::sendMessage(const Bytes& record) {
    service();
    // One byte is left for the frame type: the largest record is 65535 bytes, which makes a frame
    // length of exactly 65536.
    if (record.empty() || record.size() > kMaxPeerFrameBytes - 1) {
        Log::error("link: a record of {} bytes cannot be sent", record.size());
        return;
    }
    post({TcpLinkCommand::Kind::Send, {}, 0, record});
}

Bytes TcpLinkPlugin::fetchMessages() {
    service();
    Bytes out;
    std::lock_guard lock(shared_->mutex);
    // The swap empties the inbox, so received bytes are handed out once; with nothing received the
    // result is empty.
    out.swap(shared_->inbox);
    return out;
}

}  // namespace engine::link
