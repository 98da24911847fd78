// Encoding and checking discovery datagrams.
#include "engine/link/DiscoveryProtocol.h"

#include <algorithm>

#include "engine/link/DeviceAddress.h"

namespace engine::link {
namespace {
constexpr std::uint8_t kMagic[4] = {'T', 'R', 'L', 'D'};
constexpr std::uint8_t kVersion = 1;
// Magic, version, kind and sender address: 4 + 1 + 1 + 17 = 23 bytes at the front of each
// datagram.
constexpr std::size_t kHeader = 4 + 1 + 1 + kDeviceAddressLength;
}  // namespace

// Sender and target are copied unchecked, so the caller must supply valid addresses; parseDatagram
// refuses the datagram otherwise.
Bytes encodeDatagram(const DiscoveryDatagram& d) {
    Bytes out(std::begin(kMagic), std::end(kMagic));
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(d.kind));
    out.insert(out.end(), d.sender.begin(), d.sender.end());
    if (d.kind == DiscoveryKind::Resolve) out.insert(out.end(), d.target.begin(), d.target.end());
    if (d.kind == DiscoveryKind::Announce) {
        // The port goes high byte first: 8080 (0x1F90) is sent as 0x1F, 0x90.
        out.push_back(static_cast<std::uint8_t>(d.serverPort >> 8));
        out.push_back(static_cast<std::uint8_t>(d.serverPort));
        // Sanitising caps the name at 64 bytes, so its length fits the single length byte and the
        // largest Announce is 23 + 3 + 64 = 90 bytes, under kMaxDatagramBytes.
        const std::string name = sanitizeDeviceName(d.name);
        out.push_back(static_cast<std::uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
    }
    return out;
}

std::optional<DiscoveryDatagram> parseDatagram(std::span<const std::uint8_t> b) {
    // This size check must come first: it keeps the reads of the magic, version, kind and sender
    // within the buffer.
    if (b.size() < kHeader || b.size() > kMaxDatagramBytes) return std::nullopt;
    if (!std::equal(std::begin(kMagic), std::end(kMagic), b.begin()) || b[4] != kVersion) return std::nullopt;
    DiscoveryDatagram d;
    d.kind = static_cast<DiscoveryKind>(b[5]);
    d.sender.assign(b.begin() + 6, b.begin() + kHeader);
    if (!isValidDeviceAddress(d.sender)) return std::nullopt;
    const auto rest = b.subspan(kHeader);
    switch (d.kind) {
        case DiscoveryKind::Probe:
            return rest.empty() ? std::optional(d) : std::nullopt;
        case DiscoveryKind::Resolve:
            if (rest.size() != kDeviceAddressLength) return std::nullopt;
            d.target.assign(rest.begin(), rest.end());
            return isValidDeviceAddress(d.target) ? std::optional(d) : std::nullopt;
        case DiscoveryKind::Announce: {
            // Two port bytes, one length byte and exactly that many name bytes: a 5-byte name
            // needs 8 bytes here. Missing or trailing bytes make the datagram invalid.
            if (rest.size() < 3 || rest.size() != 3u + rest[2]) return std::nullopt;
            d.serverPort = static_cast<std::uint16_t>((rest[0] << 8) | rest[1]);
            d.name = sanitizeDeviceName(std::string(rest.begin() + 3, rest.end()));
            return d;
        }
    }
    // Reached when the kind byte is none of the three known values, since the cast above accepts
    // any byte.
    return std::nullopt;
}

}  // namespace engine::link
