// Discovery datagrams (UDP). A discovering device probes every port of the discovery range; a
// visible device answers with an Announce naming its address, name and server port. A Resolve
// asks one device (by address) for its server port: a paired device can be reached while it is
// not visible, as with Bluetooth.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/link/LinkPlugin.h"

namespace engine::link {

enum class DiscoveryKind : std::uint8_t { Probe = 1, Resolve = 2, Announce = 3 };

struct DiscoveryDatagram {
    DiscoveryKind kind = DiscoveryKind::Probe;
    std::string sender;       // address of the sending device
    std::string target;       // Resolve: the address asked for
    std::uint16_t serverPort = 0;  // Announce: 0 while no server is built
    std::string name;         // Announce
};

inline constexpr std::size_t kMaxDatagramBytes = 128;

Bytes encodeDatagram(const DiscoveryDatagram& datagram);
// Nothing for anything that is not a well-formed datagram of this game.
std::optional<DiscoveryDatagram> parseDatagram(std::span<const std::uint8_t> bytes);

}  // namespace engine::link
