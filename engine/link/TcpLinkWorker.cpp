// The TCP link's thread: sockets, handshakes, heartbeats, clock probes and discovery.
#include "engine/link/TcpLinkWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/link/DeviceAddress.h"

namespace engine::link {
namespace {

// Runs the link on one thread: each turn of run() polls the sockets, empties the wake pipe,
// applies queued commands, handles socket events and then runs the timers. A connection starts in
// pending_, passes its handshake through readFrom() and handleFrame(), and is moved by link() to
// active_, the single linked peer. The socket state belongs to this thread; shared_ carries
// commands in, and records, flags and log lines out, under its mutex. Event handlers mostly just
// mark a connection closed, and runTimers() frees it later. The poll tick bounds how late a timer
// can fire on a quiet link, about 20 ms.
constexpr int kPollTickMs = 20;
constexpr std::int64_t kVisibleForMs = 120000;   // as a phone stays discoverable
constexpr std::int64_t kDiscoveryForMs = 12000;  // as one phone discovery runs
constexpr std::int64_t kProbeEveryMs = 1000;
constexpr std::int64_t kResolveWaitMs = 500;
constexpr std::int64_t kRetryAfterMs = 500;
constexpr std::int64_t kSyncResendMs = 1000;
constexpr std::int64_t kMaxPlausibleOffsetMs = 10'000'000'000'000;  // keeps local = peer - result in range
constexpr std::size_t kMaxPendingHandshakes = 4;
constexpr std::size_t kMaxInboxBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxOutBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxLogLines = 1000;

// The caller must have checked that body holds at least at + 8 bytes; nothing is checked here. A
// TimeReply body of 16 bytes is read at 0 and at 8.
std::int64_t readI64(std::span<const std::uint8_t> body, std::size_t at) {
    return readBigEndian64(std::span<const std::uint8_t, 8>(body.data() + at, 8));
}

}  // namespace

TcpLinkWorker::TcpLinkWorker(TcpLinkSettings settings, PeerHello self, std::shared_ptr<TcpLinkShared> shared)
    : settings_(std::move(settings)), self_(std::move(self)), shared_(std::move(shared)) {
    // Both ends are non-blocking, so wake() cannot stall its caller when the pipe is full and the
    // drain loop in run() ends once the pipe is empty. Without a pipe, commands still get taken,
    // at the next poll tick.
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // Started last, because run() uses the wake descriptors at once and they must be set before
    // the thread exists.
    thread_ = std::thread([this] { run(); });
}

TcpLinkWorker::~TcpLinkWorker() {
    // The order matters: the flag is set before the wake so that the loop sees it when poll
    // returns, and the pipe is closed only after the join, since the thread may still be polling
    // or reading it.
    stopping_ = true;
    wake();
    if (thread_.joinable()) thread_.join();
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void TcpLinkWorker::wake() {
    if (wakeWrite_ < 0) return;
    const char byte = 1;
    // The result can be ignored: if the pipe is full, it is already readable and poll will return
    // anyway.
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
}

// Takes the shared mutex, so it must not be called while that mutex is held. When the queue holds
// 1000 lines the oldest goes, so a game thread that stops collecting them cannot make it grow
// without end.
void TcpLinkWorker::log(LogLevel level, std::string text) {
    std::lock_guard lock(shared_->mutex);
    if (shared_->logs.size() >= kMaxLogLines) shared_->logs.pop_front();
    shared_->logs.emplace_back(level, "link: " + std::move(text));
}

void TcpLinkWorker::run() {
    std::uint16_t udpPort = 0;
    bool inRange = false;
    udp_ = bindUdp(settings_.openToLocalNetwork, settings_.discoveryBasePort, settings_.discoveryPortCount, udpPort,
                   inRange);
    if (!udp_.valid()) log(LogLevel::Error, "no discovery socket: " + lastSystemError());
    else if (!inRange)
        log(LogLevel::Warning, fmt::format("every discovery port from {} is taken: this device cannot be found",
                                           settings_.discoveryBasePort));

    while (!stopping_) {
        // The list is rebuilt on every turn, because connections come and go and the events wanted
        // from each one change. A connection made during this turn is first polled in the next.
        std::vector<pollfd> fds;
        // Connections are named by id, not by pointer: a command or an earlier event may free one, and a new
        // connection can then take the same address (and the same fd) before its events are read here.
        std::vector<std::uint64_t> owners;
        const auto watch = [&](int fd, short events, std::uint64_t owner) {
            fds.push_back({fd, events, 0});
            owners.push_back(owner);
        };
        // Owner 0 marks a descriptor that is not a connection, so no connection may ever have the
        // id 0.
        if (wakeRead_ >= 0) watch(wakeRead_, POLLIN, 0);
        if (udp_.valid()) watch(udp_.get(), POLLIN, 0);
        if (listen_.valid()) watch(listen_.get(), POLLIN, 0);
        const auto watchConnection = [&](Connection& c) {
            short events = POLLIN;
            // POLLOUT is asked for only while a connect is under way or bytes are waiting. An idle
            // socket is nearly always writable, so asking every time would make poll return at
            // once and spin the thread.
            if (c.connecting || !c.out.empty()) events |= POLLOUT;
            watch(c.socket.get(), events, c.id);
        };
        if (active_) watchConnection(*active_);
        for (auto& c : pending_) watchConnection(*c);

        ::poll(fds.data(), fds.size(), kPollTickMs);
        if (stopping_) break;

        // The pipe is drained before the commands are taken. A wake that comes after the drain
        // leaves its byte for the next poll; draining afterwards could swallow the wake of a
        // command that was not yet taken.
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const short got = fds[i].revents;
            if (got == 0) continue;
            if (fds[i].fd == wakeRead_) {
                char drain[64];
                while (::read(wakeRead_, drain, sizeof drain) > 0) {
                }
            }
        }
        takeCommands();
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const short got = fds[i].revents;
            if (got == 0) continue;
            if (owners[i] == 0) {
                // The descriptors are checked again because a Reset command just applied may have
                // closed the listening socket that was polled.
                if (udp_.valid() && fds[i].fd == udp_.get()) readDatagrams();
                else if (listen_.valid() && fds[i].fd == listen_.get()) acceptPending();
                continue;
            }
            Connection* owner = findConnection(owners[i]);
            if (!owner || owner->closed) continue;  // replaced or closed by a command or an earlier event
            // Writing goes first, because writeTo() settles a connect that was under way. A
            // refused connect is then reported with its own error instead of as a failed read.
            if (got & POLLOUT) writeTo(*owner);
            if (!owner->closed && (got & (POLLIN | POLLHUP | POLLERR))) readFrom(*owner);
        }
        runTimers();
    }
}

std::unique_ptr<TcpLinkWorker::Connection> TcpLinkWorker::newConnection(SocketHandle socket) {
    auto connection = std::make_unique<Connection>();
    connection->id = nextConnectionId_++;
    connection->socket = std::move(socket);
    return connection;
}

TcpLinkWorker::Connection* TcpLinkWorker::findConnection(std::uint64_t id) {
    if (active_ && active_->id == id) return active_.get();
    for (auto& c : pending_)
        if (c->id == id) return c.get();
    return nullptr;
}

void TcpLinkWorker::takeCommands() {
    std::deque<TcpLinkCommand> commands;
    {
        std::lock_guard lock(shared_->mutex);
        // The queue is swapped out under the lock and applied after it is released, since the
        // handlers lock the same mutex for logging and state, and the game thread is not held up
        // by socket work.
        commands.swap(shared_->commands);
    }
    for (auto& command : commands) apply(command);
}

void TcpLinkWorker::apply(TcpLinkCommand& command) {
    using Kind = TcpLinkCommand::Kind;
    switch (command.kind) {
        case Kind::Listen: openServer(); break;
        case Kind::Connect:
            if (linked()) {
                log(LogLevel::Warning, "already linked; connect request ignored");
                break;
            }
            // A new request replaces a running job together with its remaining tries. The count is
            // clamped, so 0 or a negative number still gives one try.
            connect_ = ConnectJob{command.address, std::clamp(command.tries, 1, 100)};
            beginTry();
            break;
        case Kind::Send:
            if (!linked()) {
                // Warns once per spell without a link, as a game may send many records a second;
                // link() clears the flag.
                if (!warnedSendWhileDown_) log(LogLevel::Warning, "not linked: outgoing records are dropped");
                warnedSendWhileDown_ = true;
                break;
            }
            {
                Bytes frame;
                appendPeerFrame(frame, PeerFrame::Data, command.record);
                send(*active_, std::move(frame));
            }
            break;
        case Kind::SyncTime: startSync(); break;
        case Kind::Discover: {
            discoveringUntilMs_ = now() + kDiscoveryForMs;
            nextProbeMs_ = now();
            std::lock_guard lock(shared_->mutex);
            shared_->discovering = true;
            break;
        }
        case Kind::StopDiscovery: discoveringUntilMs_ = -1; break;
        case Kind::MakeVisible: visibleUntilMs_ = now() + kVisibleForMs; break;
        case Kind::Reset: resetAll(); break;
    }
}

// Called only from apply(), where no caller further up holds a reference to a connection, so
// active_ and pending_ can be freed here directly. A running discovery and the visible period are
// left as they are.
void TcpLinkWorker::resetAll() {
    active_.reset();
    held_.clear();
    pending_.clear();
    listen_.reset();
    serverPort_ = 0;
    connect_.reset();
    sync_ = SyncJob{};
    std::lock_guard lock(shared_->mutex);
    shared_->connected = shared_->server = false;
    shared_->serverPort = 0;
    shared_->inbox.clear();
    shared_->syncFinished = false;
}

void TcpLinkWorker::openServer() {
    // A repeated request keeps the present socket and port, so a peer that has already learnt the
    // port can still use it.
    if (listen_.valid()) return;
    std::string error;
    // serverPort_ receives the port in use. With the setting at 0 the system picks one, and the
    // Announce datagrams pass it on to clients.
    listen_ = listenTcp(settings_.openToLocalNetwork, settings_.serverPort, serverPort_, error);
    if (!listen_.valid()) {
        log(LogLevel::Error, "cannot build the server: " + error);
        return;
    }
    log(LogLevel::Info, fmt::format("server waiting on port {} ({})", serverPort_,
                                    settings_.openToLocalNetwork ? "local network" : "this machine only"));
    std::lock_guard lock(shared_->mutex);
    shared_->serverPort = serverPort_;
}

void TcpLinkWorker::acceptPending() {
    for (;;) {
        sockaddr_in from{};
        SocketHandle socket = acceptTcp(listen_.get(), from);
        if (!socket.valid()) return;
        if (!settings_.openToLocalNetwork && !isLoopback(from)) continue;  // cannot happen on 127.0.0.1; kept as a guard
        // Handshakes in progress are limited to 4, our own outgoing ones included. The loop goes
        // on after a drop so that the rest of the backlog is also taken and closed rather than
        // left waiting.
        if (pending_.size() >= kMaxPendingHandshakes) {
            log(LogLevel::Warning, "too many connections at once; " + describe(from) + " dropped");
            continue;
        }
        auto connection = newConnection(std::move(socket));
        // A client that connects and stays silent would hold a pending place for good; runTimers()
        // closes it once this deadline passes.
        connection->deadlineMs = now() + settings_.handshakeTimeoutMs;
        connection->lastReceivedMs = now();
        pending_.push_back(std::move(connection));
    }
}

// Queues a frame and writes what the socket will take at once; the rest goes out on later POLLOUT
// events. It may close the connection or lose the link, so a caller must not take it that c is
// still open afterwards.
void TcpLinkWorker::send(Connection& c, Bytes frame) {
    // Only frames to the linked peer are delayed. Handshake frames go out while the connection is
    // still in pending_, so they pass straight through.
    if (settings_.testDelayMs > 0 && &c == active_.get() && !c.closed) {
        held_.push_back({now() + settings_.testDelayMs, std::move(frame)});
        return;
    }
    // Unsent bytes are limited to 4 MiB. A frame cannot be skipped quietly, as the peer would miss
    // a record without knowing it, so the link is dropped instead.
    if (c.out.size() + frame.size() > kMaxOutBytes) {
        log(LogLevel::Error, "the peer takes no data; link dropped");
        c.closed = true;
        if (&c == active_.get()) loseLink("peer stopped reading");
        return;
    }
    c.out.insert(c.out.end(), frame.begin(), frame.end());
    c.lastSentMs = now();
    writeTo(c);
}

void TcpLinkWorker::writeTo(Connection& c) {
    if (c.closed) return;
    if (c.connecting) {
        // A non-blocking connect reports its outcome through the socket once it becomes writable;
        // until then the result says it is still in progress.
        const int result = connectResult(c.socket.get());
        if (result == EINPROGRESS || result == EALREADY) return;
        c.connecting = false;
        if (result != 0) {
            c.closed = true;
            c.failure = std::string("connect failed: ") + std::strerror(result);
            return;
        }
        Bytes hello;
        appendHello(hello, PeerFrame::Hello, self_);
        // The hello goes in front of anything already queued, because the server drops a
        // connection whose first frame is something else.
        c.out.insert(c.out.begin(), hello.begin(), hello.end());
    }
    while (!c.out.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by
        // default end the whole process.
        const ssize_t sent = ::send(c.socket.get(), c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            c.out.erase(c.out.begin(), c.out.begin() + sent);
            continue;
        }
        // The bytes not yet sent stay in c.out, and run() asks for POLLOUT as long as there are
        // some.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.closed = true;
        if (&c == active_.get()) loseLink("write failed: " + lastSystemError());
        return;
    }
}

void TcpLinkWorker::readFrom(Connection& c) {
    std::uint8_t buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(c.socket.get(), buffer, sizeof buffer, 0);
        if (got > 0) {
            c.lastReceivedMs = now();
            c.reader.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)));
            // One read may bring several frames or part of one, so the reader is fed first and
            // then emptied. Handling a frame can close the connection, and the frames behind it
            // are then dropped.
            while (auto frame = c.reader.next()) {
                handleFrame(c, *frame);
                if (c.closed) return;
            }
            if (c.reader.failed()) {
                log(LogLevel::Error, "malformed stream from the peer (" + c.reader.error() + "); link dropped");
                c.closed = true;
                if (&c == active_.get()) loseLink("malformed stream");
                return;
            }
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.closed = true;
        if (&c == active_.get()) loseLink(got == 0 ? "the peer closed the link" : "read failed: " + lastSystemError());
        else c.failure = "the server closed the connection";
        return;
    }
}

void TcpLinkWorker::handleFrame(Connection& c, std::span<const std::uint8_t> frame) {
    const auto type = static_cast<PeerFrame>(frame[0]);  // the reader never hands out an empty frame
    const auto body = frame.subspan(1);
    if (&c == active_.get()) handleLinked(type, body);
    else handleHandshake(c, type, body);
}

void TcpLinkWorker::refuse(Connection& c, RefuseReason reason) {
    const std::uint8_t body[1] = {static_cast<std::uint8_t>(reason)};
    Bytes frame;
    appendPeerFrame(frame, PeerFrame::Refuse, body);
    send(c, std::move(frame));
    c.closed = true;  // the refusal is written at once; the socket closes with the connection
}

void TcpLinkWorker::handleHandshake(Connection& c, PeerFrame type, std::span<const std::uint8_t> body) {
    std::string error;
    // The server's side: an incoming connection must open with Hello. The client's side below
    // expects Welcome or Refuse, and anything else ends the connection.
    if (!c.outgoing && type == PeerFrame::Hello) {
        auto hello = parseHello(body, error);
        if (!hello) {
            log(LogLevel::Error, "connection refused: " + error);
            c.closed = true;
            return;
        }
        c.peer = *hello;
        bool paired = false;
        {
            std::lock_guard lock(shared_->mutex);
            // Only the lookup is done under the lock; the log and send calls below would otherwise
            // try to take the mutex again.
            paired = shared_->pairedAddresses.count(hello->address) > 0;
        }
        RefuseReason reason{};
        // The first reason that applies is the one sent: a paired device that calls during a link
        // hears Busy, and an unpaired one hears NotPaired only when no link is up and this device
        // is not visible. The value RefuseReason{} stands for acceptance.
        if (hello->address == self_.address) reason = RefuseReason::SameAddress;
        else if (linked()) reason = RefuseReason::Busy;
        else if (!paired && !visible()) reason = RefuseReason::NotPaired;
        if (reason != RefuseReason{}) {
            log(LogLevel::Warning, fmt::format("refused {} ({}): {}", hello->name, hello->address, refuseReasonText(reason)));
            refuse(c, reason);
            return;
        }
        Bytes welcome;
        appendHello(welcome, PeerFrame::Welcome, self_);
        // Sent before link() moves the connection to active_, so the test delay does not hold the
        // welcome and it precedes every frame of the link.
        send(c, std::move(welcome));
        link(c, true);
        return;
    }
    if (c.outgoing && type == PeerFrame::Welcome) {
        auto hello = parseHello(body, error);
        // Something else may now be listening on the announced port, so the address in the welcome
        // must match the one that was asked for.
        if (!hello || hello->address != c.expectedAddress) {
            log(LogLevel::Error, hello ? fmt::format("reached {} instead of {}; dropped", hello->address, c.expectedAddress)
                                       : "bad answer from the server: " + error);
            c.closed = true;
            c.failure = "wrong device";
            return;
        }
        // Another connection won while this handshake was running, for instance one the peer made
        // to our server. There is only one active_, so the later one gives way.
        if (linked()) {
            c.closed = true;
            return;
        }
        c.peer = *hello;
        link(c, false);
        return;
    }
    if (c.outgoing && type == PeerFrame::Refuse) {
        // A refusal of the wrong length still counts as a refusal, only without a stated reason.
        const auto reason = body.size() == 1 ? static_cast<RefuseReason>(body[0]) : RefuseReason{};
        c.closed = true;
        c.failure = std::string("refused by the server: ") + refuseReasonText(reason);
        return;
    }
    log(LogLevel::Error, "unexpected frame before the handshake; connection dropped");
    c.closed = true;
}

void TcpLinkWorker::link(Connection& c, bool asServer) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](auto& p) { return p.get() == &c; });
    if (it == pending_.end()) return;
    held_.clear();
    // Only the owning pointer moves, so the Connection object stays where it is and the reference
    // held by readFrom() remains valid. Frames that arrived right behind the handshake are then
    // handled as frames of the link.
    active_ = std::move(*it);  // a link lost earlier is replaced only once it is closed
    pending_.erase(it);
    active_->lastReceivedMs = now();
    connect_.reset();
    sync_ = SyncJob{};
    warnedSendWhileDown_ = false;
    log(LogLevel::Info, fmt::format("linked with {} ({}) as {}", active_->peer.name, active_->peer.address,
                                    asServer ? "server" : "client"));
    std::lock_guard lock(shared_->mutex);
    shared_->connected = true;
    shared_->server = asServer;
    shared_->syncFinished = false;
    // Records left over from an earlier link must not be read as coming from the new peer.
    shared_->inbox.clear();
    shared_->linkedPeers.push_back(active_->peer);
}

void TcpLinkWorker::loseLink(const std::string& why) {
    // The test is on lostReported rather than closed, because callers set closed before they come
    // here. The loss is thus logged once, and active_ stays allocated because callers still hold a
    // reference; runTimers() frees it. Records already in the inbox are kept.
    if (!active_ || active_->lostReported) return;
    active_->lostReported = true;
    held_.clear();
    log(LogLevel::Warning, "lost the link to " + active_->peer.address + ": " + why);
    active_->closed = true;
    sync_ = SyncJob{};
    std::lock_guard lock(shared_->mutex);
    shared_->connected = false;
}

void TcpLinkWorker::handleLinked(PeerFrame type, std::span<const std::uint8_t> body) {
    switch (type) {
        case PeerFrame::Data: {
            if (body.empty()) {
                log(LogLevel::Error, "empty record from the peer dropped");
                return;
            }
            std::lock_guard lock(shared_->mutex);
            // The 4 counts the length prefix put before each record. A record that would take the
            // inbox past 4 MiB is dropped whole, so the framing of those already stored stays
            // intact.
            if (shared_->inbox.size() + body.size() + 4 > kMaxInboxBytes) {
                // The line is added directly because the mutex is already held and log() would
                // lock it again.
                if (shared_->logs.size() < kMaxLogLines)
                    shared_->logs.emplace_back(LogLevel::Error, "link: nobody fetches records; incoming record dropped");
                return;
            }
            appendLengthPrefixed(shared_->inbox, body);
            return;
        }
        case PeerFrame::Heartbeat: return;
        case PeerFrame::TimeRequest: {
            // A wrong length leaves the switch and reaches the malformed-frame message at the end;
            // the other paths return.
            if (body.size() != 8) break;
            Bytes reply;
            // The requester's own time is sent back unchanged, so it can match the reply to its
            // request without a separate number.
            appendTimeFrame(reply, PeerFrame::TimeReply, readI64(body, 0), now());
            send(*active_, std::move(reply));
            return;
        }
        case PeerFrame::TimeReply: {
            if (body.size() != 16) break;
            // Read before anything else, so that the time spent handling the reply is not counted
            // in the round trip.
            const std::int64_t t2 = now();
            const std::int64_t t0 = readI64(body, 0);
            if (!sync_.running || t0 != sync_.outstandingT0) return;  // a late answer to a resent request
            const std::int64_t t1 = readI64(body, 8);
            // The peer's clock reading comes from the wire: an absurd one would overflow the offset sums.
            if (t1 > t0 + kMaxPlausibleOffsetMs || t1 < t0 - kMaxPlausibleOffsetMs) {
                log(LogLevel::Error, "clock reply with an implausible time dropped");
                return;
            }
            sync_.estimator.addSample(t0, t1, t2);
            // The next request goes out only after the last reply is in, so one exchange at most
            // counts as outstanding. With the default setting the twelfth accepted sample ends the
            // synchronisation.
            if (sync_.estimator.sampleCount() < settings_.syncExchanges) {
                sendTimeRequest();
                return;
            }
            sync_.running = false;
            const std::int64_t offset = sync_.estimator.offsetMs();
            Bytes result;
            // The peer needs the same difference seen from its side, hence the sign. If the peer's
            // clock shows 1500 when ours shows 1000, our offset is 500 and the peer receives -500;
            // each side then gets local time as peer time minus its result.
            appendTimeFrame(result, PeerFrame::TimeResult, -offset);
            send(*active_, std::move(result));
            log(LogLevel::Info, fmt::format("clocks synchronised: offset {} ms, best round trip {} ms", offset,
                                            sync_.estimator.roundTripMs()));
            std::lock_guard lock(shared_->mutex);
            shared_->syncFinished = true;
            shared_->syncResultMs = offset;
            shared_->syncRoundTripMs = sync_.estimator.roundTripMs();
            return;
        }
        case PeerFrame::TimeResult: {
            if (body.size() != 8) break;
            const std::int64_t result = readI64(body, 0);
            // This value comes from the wire too and gets the same limit as the clock replies, so
            // that adding or subtracting it later cannot overflow.
            if (result > kMaxPlausibleOffsetMs || result < -kMaxPlausibleOffsetMs) {
                log(LogLevel::Error, fmt::format("implausible clock offset {} ms from the peer ignored", result));
                return;
            }
            std::lock_guard lock(shared_->mutex);
            shared_->syncFinished = true;
            shared_->syncResultMs = result;
            return;
        }
        default:
            log(LogLevel::Error, fmt::format("unknown frame type {} from the peer dropped", static_cast<int>(type)));
            return;
    }
    log(LogLevel::Error, fmt::format("malformed frame of type {} from the peer dropped", static_cast<int>(type)));
}

void TcpLinkWorker::startSync() {
    if (!linked()) {
        log(LogLevel::Error, "cannot synchronise clocks without a link");
        return;
    }
    // Starting again throws away the samples of an unfinished run; a reply still on its way then
    // no longer matches outstandingT0 and is ignored.
    sync_ = SyncJob{};
    sync_.running = true;
    sendTimeRequest();
}

void TcpLinkWorker::sendTimeRequest() {
    sync_.outstandingT0 = now();
    sync_.sentAtMs = sync_.outstandingT0;
    Bytes request;
    appendTimeFrame(request, PeerFrame::TimeRequest, sync_.outstandingT0);
    send(*active_, std::move(request));
}

void TcpLinkWorker::sendDatagram(const DiscoveryDatagram& datagram, const sockaddr_in& to) {
    if (!udp_.valid()) return;
    const Bytes bytes = encodeDatagram(datagram);
    ::sendto(udp_.get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// The ports on this machine are tried one by one because each process holds its own. With the
// defaults these are 47810 to 47817, and our own port is among them, which is why readDatagrams()
// skips our own address.
void TcpLinkWorker::probeAll(const DiscoveryDatagram& datagram) {
    for (int i = 0; i < settings_.discoveryPortCount; ++i) {
        const auto port = static_cast<std::uint16_t>(settings_.discoveryBasePort + i);
        sendDatagram(datagram, makeAddress(INADDR_LOOPBACK, port));
        if (settings_.openToLocalNetwork) sendDatagram(datagram, makeAddress(INADDR_BROADCAST, port));
    }
}

void TcpLinkWorker::readDatagrams() {
    std::uint8_t buffer[512];
    for (;;) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t got = ::recvfrom(udp_.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0) return;
        if (!settings_.openToLocalNetwork && !isLoopback(from)) continue;
        const auto datagram = parseDatagram(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(got)));
        if (!datagram || datagram->sender == self_.address) continue;  // strangers' traffic is not worth a log line
        handleDatagram(*datagram, from);
    }
}

void TcpLinkWorker::handleDatagram(const DiscoveryDatagram& d, const sockaddr_in& from) {
    DiscoveryDatagram announce{DiscoveryKind::Announce, self_.address, {}, serverPort_, self_.name};
    switch (d.kind) {
        case DiscoveryKind::Probe:
            // A probe is answered only while visible. A Resolve that names this device is answered
            // whenever the server is up, so a paired client can find it without making it visible
            // again.
            if (visible()) sendDatagram(announce, from);
            return;
        case DiscoveryKind::Resolve:
            if (d.target == self_.address && listen_.valid()) sendDatagram(announce, from);
            return;
        case DiscoveryKind::Announce:
            break;
    }
    if (discoveringUntilMs_ >= 0) {
        std::lock_guard lock(shared_->mutex);
        auto& found = shared_->discovered;
        // Entries are unique by address: a device answers every probe round, and a repeated answer
        // only refreshes its name.
        auto it = std::find_if(found.begin(), found.end(), [&](const PeerHello& p) { return p.address == d.sender; });
        if (it == found.end()) found.push_back({d.sender, d.name});
        else it->name = d.name;
    }
    if (connect_ && connect_->phase == ConnectJob::Phase::Resolving && d.sender == connect_->address) {
        if (d.serverPort == 0) return;  // visible but no server yet: keep waiting for this try
        // The host is where the answer came from, never anything the datagram says.
        sockaddr_in to = from;
        to.sin_port = htons(d.serverPort);
        std::string error;
        SocketHandle socket = startConnectTcp(to, error);
        if (!socket.valid()) {
            tryFailed("connect failed: " + error);
            return;
        }
        auto connection = newConnection(std::move(socket));
        connection->outgoing = connection->connecting = true;
        connection->expectedAddress = connect_->address;
        connection->deadlineMs = now() + settings_.handshakeTimeoutMs;
        pending_.push_back(std::move(connection));
        // Leaving the Resolving phase makes further answers to the same request harmless; they
        // would otherwise each open another connection.
        connect_->phase = ConnectJob::Phase::Connecting;
    }
}

void TcpLinkWorker::beginTry() {
    if (!connect_) return;
    connect_->phase = ConnectJob::Phase::Resolving;
    // The Resolve datagram goes out once per try, so this is the whole time the device has to
    // answer.
    connect_->phaseUntilMs = now() + kResolveWaitMs;
    DiscoveryDatagram resolve{DiscoveryKind::Resolve, self_.address, connect_->address, 0, {}};
    probeAll(resolve);
}

void TcpLinkWorker::tryFailed(const std::string& why) {
    if (!connect_) return;
    // With 3 tries and no answers, the job waits 500 ms for each try and 500 ms between them, and
    // gives up after about 2500 ms.
    if (--connect_->triesLeft <= 0) {
        log(LogLevel::Warning, "could not connect to " + connect_->address + ": " + why);
        connect_.reset();
        return;
    }
    connect_->phase = ConnectJob::Phase::Waiting;
    connect_->phaseUntilMs = now() + kRetryAfterMs;
}

void TcpLinkWorker::sendHeld() {
    if (!active_ || active_->closed) {
        held_.clear();
        return;
    }
    const std::int64_t t = now();
    Connection& c = *active_;
    // The delay is the same for every frame, so the queue is in order of due time and checking the
    // front is enough.
    while (!held_.empty() && held_.front().dueMs <= t) {
        // Frames are put straight into the output buffer, as send() would hold them again.
        c.out.insert(c.out.end(), held_.front().frame.begin(), held_.front().frame.end());
        c.lastSentMs = t;
        held_.pop_front();
    }
    writeTo(c);
}

void TcpLinkWorker::runTimers() {
    const std::int64_t t = now();
    if (!held_.empty()) sendHeld();
    // Handshakes that stall, and connections that closed.
    for (auto& c : pending_) {
        if (!c->closed && t >= c->deadlineMs) {
            log(LogLevel::Warning, "a connection did not finish its handshake in time; dropped");
            c->closed = true;
            c->failure = "no answer from the server";
        }
    }
    // Closed handshakes are removed here, after all events of this turn, when no handler is using
    // them any more.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!(*it)->closed) {
            ++it;
            continue;
        }
        // Only an outgoing connection uses up a try, and only while the job is waiting for it; a
        // failed incoming client has no bearing on it.
        if ((*it)->outgoing && connect_ && connect_->phase == ConnectJob::Phase::Connecting)
            tryFailed((*it)->failure.empty() ? "the connection failed" : (*it)->failure);
        it = pending_.erase(it);
    }

    if (active_) {
        // Any received bytes count as a sign of life, not just heartbeats. With the defaults of
        // 500 and 2500 ms, several beats in a row must fail to arrive before the peer is given up.
        if (!active_->closed && t - active_->lastReceivedMs > settings_.peerTimeoutMs)
            loseLink(fmt::format("nothing heard for {} ms", t - active_->lastReceivedMs));
        if (active_->closed) {
            active_.reset();
        } else if (t - active_->lastSentMs >= settings_.heartbeatIntervalMs) {
            Bytes beat;
            appendPeerFrame(beat, PeerFrame::Heartbeat);
            send(*active_, std::move(beat));
        }
    }
    // A new request with a fresh time replaces one unanswered for over a second; its late reply no
    // longer matches and is dropped, so a stall does not enter the samples.
    if (linked() && sync_.running && t - sync_.sentAtMs > kSyncResendMs) sendTimeRequest();

    if (connect_) {
        if (connect_->phase == ConnectJob::Phase::Resolving && t >= connect_->phaseUntilMs)
            tryFailed("the device did not answer");
        else if (connect_->phase == ConnectJob::Phase::Waiting && t >= connect_->phaseUntilMs)
            beginTry();
    }

    // The first round goes out on the turn that starts the discovery and the next ones a second
    // apart, so 12 seconds allow about 12 rounds.
    if (discoveringUntilMs_ >= 0) {
        if (t >= discoveringUntilMs_) {
            discoveringUntilMs_ = -1;
        } else if (t >= nextProbeMs_) {
            probeAll(DiscoveryDatagram{DiscoveryKind::Probe, self_.address, {}, 0, {}});
            nextProbeMs_ = t + kProbeEveryMs;
        }
    }
    if (discoveringUntilMs_ < 0) {
        std::lock_guard lock(shared_->mutex);
        // A command still in the queue may be a new Discover, so the flag is cleared only when the
        // queue is empty; otherwise it could briefly read false just after a discovery was asked
        // for.
        if (shared_->commands.empty()) shared_->discovering = false;
    }
}

}  // namespace engine::link
