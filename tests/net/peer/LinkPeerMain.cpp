// The other process of the loopback link tests: a visible TCP link server that synchronises the
// clocks once a client links, echoes every record it receives, and reports on stdout:
//   READY <address> <server port>   CONNECTED   SYNC <result ms> <round trip ms>   LOST
// Usage: tiltrally_link_peer <folder> <discovery base port> <clock offset ms>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/link/RecordStream.h"
#include "engine/link/TcpLinkPlugin.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <discovery base port> <clock offset ms>\n", argv[0]);
        return 2;
    }
    using namespace engine::link;
    TcpLinkSettings settings;
    settings.folder = argv[1];
    settings.discoveryBasePort = static_cast<std::uint16_t>(std::atoi(argv[2]));
    const std::int64_t offsetMs = std::atoll(argv[3]);
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t wallAtStart = std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch()).count();
    settings.clockMs = [=] {
        return wallAtStart + offsetMs +
               std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };
    TcpLinkPlugin link(settings);
    link.makeDeviceVisible();
    link.buildServer();
    while (link.serverPort() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::printf("READY %s %u\n", link.address().c_str(), link.serverPort());
    std::fflush(stdout);

    bool wasConnected = false;
    bool syncReported = false;
    RecordStreamReader reader(1 << 16);
    for (;;) {
        const bool connected = link.isConnected();
        if (connected && !wasConnected) {
            std::printf("CONNECTED\n");
            std::fflush(stdout);
            link.syncTime();
        }
        if (!connected && wasConnected) {
            std::printf("LOST\n");
            std::fflush(stdout);
            return 0;
        }
        wasConnected = connected;
        if (connected && !syncReported && link.timeSyncIsFinished()) {
            std::printf("SYNC %lld %lld\n", static_cast<long long>(link.getTimeSyncResult()),
                        static_cast<long long>(link.lastSyncRoundTripMs()));
            std::fflush(stdout);
            syncReported = true;
        }
        reader.feed(link.fetchMessages());
        while (auto record = reader.next()) link.sendMessage(*record);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
