// A discovery range of this test process's own: the games and peers a test starts probe and answer
// only there, so they never meet the games of another test running on the same machine (nor a
// player's game on the usual range).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace net_test {

inline constexpr int kDiscoveryPortCount = 8;  // the link's own number of discovery ports

// The first port of a block of free loopback UDP ports, starting from one this process's id picks
// (below the usual ephemeral ports). 0 when no free block was found.
inline std::uint16_t privateDiscoveryPort() {
    const auto free = [](std::uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    };
    constexpr int kFirst = 20000, kBlocks = (32768 - kFirst) / kDiscoveryPortCount;
    for (int tried = 0; tried < kBlocks; ++tried) {
        const int block = (static_cast<int>(::getpid()) + tried) % kBlocks;
        const auto base = static_cast<std::uint16_t>(kFirst + block * kDiscoveryPortCount);
        bool all = true;
        for (int i = 0; i < kDiscoveryPortCount && all; ++i) all = free(static_cast<std::uint16_t>(base + i));
        if (all) return base;
    }
    return 0;
}

inline std::string discoveryPortEnvironment(std::uint16_t port) {
    return "TILTRALLY_LINK_DISCOVERY_PORT=" + std::to_string(port);
}

}  // namespace net_test
