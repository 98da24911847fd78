// How the TCP link plug-in runs: where it keeps its identity and pairings, whether it is open to
// the local network, its ports, timings, and the clock it stamps with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace engine::link {

struct TcpLinkSettings {
    // Holds device.json and paired_devices.json; empty means the data folder's "link".
    std::filesystem::path folder;
    // Off: the server and the discovery socket listen on 127.0.0.1 only (two processes on one
    // machine). On: every interface, probes also broadcast.
    bool openToLocalNetwork = false;
    std::string deviceName;  // empty: the stored or generated name
    std::uint16_t serverPort = 0;  // 0: any free port, told to others through discovery
    std::uint16_t discoveryBasePort = 47810;
    int discoveryPortCount = 8;    // one per process on a machine
    int heartbeatIntervalMs = 500;
    int peerTimeoutMs = 2500;      // no frame for this long: the peer is lost (well within 3 s)
    int handshakeTimeoutMs = 3000;
    int syncExchanges = 12;
    // Test hook: every frame to the linked peer is held this long before it goes out (a slow
    // radio on loopback). 0: sent at once.
    int testDelayMs = 0;
    // Must be safe to call from the link's own thread. Empty: a steady clock anchored to
    // engine::Clock::Now when the plug-in is made.
    std::function<std::int64_t()> clockMs;
};

}  // namespace engine::link
