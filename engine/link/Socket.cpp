// POSIX socket helpers.
#include "engine/link/Socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::link {
namespace {

// Wraps the POSIX calls for TCP and UDP sockets so that each descriptor has one owner and is
// non-blocking before it is handed out. The functions that open sockets put the new descriptor in
// a SocketHandle at once, so every early return closes it. Listening and connecting report failure
// as an empty handle plus an error text, accepting and UDP binding as an empty handle alone. A
// connect goes on after startConnectTcp returns, and connectResult gives its outcome later.
bool makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL, 0);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

// Asks the system which port a socket got, which is needed after binding to port 0; returns 0 if
// the query fails.
std::uint16_t localPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    return ntohs(bound.sin_port);
}

}  // namespace

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    // Without this test, assigning a handle to itself would close its own descriptor.
    if (this != &other) {
        reset();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void SocketHandle::reset() {
    if (fd_ >= 0) ::close(fd_);
    // Setting -1 makes a second reset, or the destructor after a reset, do nothing.
    fd_ = -1;
}

sockaddr_in makeAddress(std::uint32_t hostOrderIp, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrderIp);
    address.sin_port = htons(port);
    return address;
}

bool isLoopback(const sockaddr_in& address) { return (ntohl(address.sin_addr.s_addr) >> 24) == 127; }

std::string describe(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

// Reads errno, so it has to be called straight after the failing call, before another system call
// can change it.
std::string lastSystemError() { return std::strerror(errno); }

SocketHandle listenTcp(bool everyInterface, std::uint16_t port, std::uint16_t& boundPort, std::string& error) {
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.valid() || !makeNonBlocking(socket.get())) {
        error = lastSystemError();
        return {};
    }
    const int yes = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Both INADDR constants are in host byte order, as makeAddress expects.
    const sockaddr_in address = makeAddress(everyInterface ? INADDR_ANY : INADDR_LOOPBACK, port);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.get(), 4) != 0) {
        error = lastSystemError();
        return {};
    }
    boundPort = localPort(socket.get());
    return socket;
}

SocketHandle startConnectTcp(const sockaddr_in& to, std::string& error) {
    SocketHandle socket(::socket(AF_INET, SOCK_STREAM, 0));
    if (!socket.valid() || !makeNonBlocking(socket.get())) {
        error = lastSystemError();
        return {};
    }
    const int yes = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A non-blocking connect normally reports EINPROGRESS, meaning that the attempt is under way,
    // so it is not treated as a failure.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        error = lastSystemError();
        return {};
    }
    return socket;
}

int connectResult(int fd) {
    int result = 0;
    socklen_t length = sizeof result;
    // Reading SO_ERROR also clears it, so the result of a failed connect should be kept from the
    // first call.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &length) != 0) return errno;
    return result;
}

SocketHandle acceptTcp(int listenFd, sockaddr_in& from) {
    socklen_t length = sizeof from;
    SocketHandle socket(::accept(listenFd, reinterpret_cast<sockaddr*>(&from), &length));
    // With a non-blocking listener this also covers the ordinary case that no connection is
    // waiting.
    if (!socket.valid()) return {};
    if (!makeNonBlocking(socket.get())) return {};
    const int yes = 1;
    ::setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return socket;
}

SocketHandle bindUdp(bool everyInterface, std::uint16_t basePort, int count, std::uint16_t& boundPort, bool& inRange) {
    const auto open = [&](std::uint16_t port) -> SocketHandle {
        SocketHandle socket(::socket(AF_INET, SOCK_DGRAM, 0));
        if (!socket.valid() || !makeNonBlocking(socket.get())) return {};
        const int yes = 1;
        // The system refuses to send to a broadcast address unless this option is set.
        if (everyInterface) ::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
        const sockaddr_in address = makeAddress(everyInterface ? INADDR_ANY : INADDR_LOOPBACK, port);
        // Address reuse is not requested, so a port held by another process fails here and the
        // loop below tries the next: base 5000 and count 3 gives 5000, 5001, 5002.
        if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
        return socket;
    };
    for (int i = 0; i < count; ++i) {
        const auto port = static_cast<std::uint16_t>(basePort + i);
        if (auto socket = open(port); socket.valid()) {
            boundPort = port;
            inRange = true;
            return socket;
        }
    }
    inRange = false;
    auto socket = open(0);
    boundPort = socket.valid() ? localPort(socket.get()) : 0;
    return socket;
}

}  // namespace engine::link
