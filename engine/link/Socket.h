// Thin POSIX socket helpers for the TCP link: an owning descriptor and the few calls the link
// makes, all non-blocking. IPv4 only; loopback unless the caller opens to the local network.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <utility>

namespace engine::link {

class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int fd) : fd_(fd) {}
    SocketHandle(SocketHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    SocketHandle& operator=(SocketHandle&& other) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    ~SocketHandle() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset();

private:
    int fd_ = -1;
};

sockaddr_in makeAddress(std::uint32_t hostOrderIp, std::uint16_t port);
bool isLoopback(const sockaddr_in& address);
std::string describe(const sockaddr_in& address);
std::string lastSystemError();

// A listening TCP socket on 127.0.0.1 (or every interface), port 0 meaning any free one.
SocketHandle listenTcp(bool everyInterface, std::uint16_t port, std::uint16_t& boundPort, std::string& error);
// Starts a non-blocking connect; the caller waits for writability and then checks connectResult.
SocketHandle startConnectTcp(const sockaddr_in& to, std::string& error);
// 0 once connected, else the errno of the failed connect.
int connectResult(int fd);
SocketHandle acceptTcp(int listenFd, sockaddr_in& from);
// A UDP socket on the first free port of [basePort, basePort + count); when all are taken, on any
// free port (able to probe, not to be found) with `inRange` false.
SocketHandle bindUdp(bool everyInterface, std::uint16_t basePort, int count, std::uint16_t& boundPort, bool& inRange);

}  // namespace engine::link
