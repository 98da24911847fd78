// The TCP link's own thread: it owns every socket (server, the linked peer, handshakes under way,
// discovery) and answers heartbeats and clock probes at once, so that the game's frame rate does
// not enter the round trips. The game's thread talks to it only through TcpLinkShared.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/link/ClockSyncEstimator.h"
#include "engine/link/DiscoveryProtocol.h"
#include "engine/link/PeerProtocol.h"
#include "engine/link/RecordStream.h"
#include "engine/link/Socket.h"
#include "engine/link/TcpLinkSettings.h"

namespace engine::link {

struct TcpLinkCommand {
    enum class Kind { Listen, Connect, Send, SyncTime, Discover, StopDiscovery, MakeVisible, Reset } kind;
    std::string address{};
    int tries = 0;
    Bytes record{};
};

// Everything both threads touch, under `mutex`. The worker never calls the game's log: it queues
// lines here and the plug-in writes them on the game's thread.
struct TcpLinkShared {
    std::mutex mutex;
    std::deque<TcpLinkCommand> commands;
    bool connected = false;
    bool server = false;
    bool discovering = false;
    std::uint16_t serverPort = 0;
    std::vector<PeerHello> discovered;
    Bytes inbox;  // length-prefixed records, as fetchMessages hands them out
    bool syncFinished = false;
    std::int64_t syncResultMs = 0;
    std::int64_t syncRoundTripMs = -1;
    std::deque<std::pair<LogLevel, std::string>> logs;
    std::vector<PeerHello> linkedPeers;      // to add to the pairing list
    std::set<std::string> pairedAddresses;   // the pairing list, for the server's check
};

class TcpLinkWorker {
public:
    TcpLinkWorker(TcpLinkSettings settings, PeerHello self, std::shared_ptr<TcpLinkShared> shared);
    ~TcpLinkWorker();
    TcpLinkWorker(const TcpLinkWorker&) = delete;
    TcpLinkWorker& operator=(const TcpLinkWorker&) = delete;

    void wake();

private:
    struct Connection {
        // Never reused, unlike the object's address or the socket's fd: the poll loop names a connection by it.
        std::uint64_t id = 0;
        SocketHandle socket;
        RecordStreamReader reader{kMaxPeerFrameBytes};
        Bytes out;
        bool outgoing = false;
        bool connecting = false;  // TCP connect still under way
        std::string expectedAddress;
        PeerHello peer;
        std::int64_t deadlineMs = 0;  // handshake deadline
        std::int64_t lastReceivedMs = 0;
        std::int64_t lastSentMs = 0;
        bool closed = false;
        bool lostReported = false;
        std::string failure;  // why an outgoing connection closed before the link
    };
    struct ConnectJob {
        std::string address;
        int triesLeft = 0;
        enum class Phase { Resolving, Connecting, Waiting } phase = Phase::Waiting;
        std::int64_t phaseUntilMs = 0;
    };
    struct SyncJob {
        bool running = false;
        ClockSyncEstimator estimator;
        std::int64_t outstandingT0 = 0;
        std::int64_t sentAtMs = 0;
    };

    struct HeldFrame {
        std::int64_t dueMs;
        Bytes frame;
    };

    void run();
    void sendHeld();
    std::int64_t now() const { return settings_.clockMs(); }
    void log(LogLevel level, std::string text);
    void takeCommands();
    void apply(TcpLinkCommand& command);
    void resetAll();

    void openServer();
    void acceptPending();
    std::unique_ptr<Connection> newConnection(SocketHandle socket);
    Connection* findConnection(std::uint64_t id);
    void readFrom(Connection& connection);
    void writeTo(Connection& connection);
    void send(Connection& connection, Bytes frame);
    void handleFrame(Connection& connection, std::span<const std::uint8_t> frame);
    void handleHandshake(Connection& connection, PeerFrame type, std::span<const std::uint8_t> body);
    void handleLinked(PeerFrame type, std::span<const std::uint8_t> body);
    void link(Connection& connection, bool asServer);
    void loseLink(const std::string& why);
    void refuse(Connection& connection, RefuseReason reason);

    void readDatagrams();
    void handleDatagram(const DiscoveryDatagram& datagram, const sockaddr_in& from);
    void sendDatagram(const DiscoveryDatagram& datagram, const sockaddr_in& to);
    void probeAll(const DiscoveryDatagram& datagram);

    void beginTry();
    void tryFailed(const std::string& why);
    void startSync();
    void sendTimeRequest();
    void runTimers();
    bool linked() const { return active_ && !active_->closed; }
    bool visible() const { return visibleUntilMs_ > now(); }

    TcpLinkSettings settings_;
    PeerHello self_;
    std::shared_ptr<TcpLinkShared> shared_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};

    SocketHandle listen_;
    std::uint16_t serverPort_ = 0;
    SocketHandle udp_;
    std::unique_ptr<Connection> active_;
    std::deque<HeldFrame> held_;  // frames the test delay holds back, oldest first
    std::vector<std::unique_ptr<Connection>> pending_;
    std::uint64_t nextConnectionId_ = 1;  // 0 marks a polled socket that is no connection
    std::optional<ConnectJob> connect_;
    SyncJob sync_;
    std::int64_t visibleUntilMs_ = -1;
    std::int64_t discoveringUntilMs_ = -1;
    std::int64_t nextProbeMs_ = 0;
    bool warnedSendWhileDown_ = false;
    std::thread thread_;
};

}  // namespace engine::link
