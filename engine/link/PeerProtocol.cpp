// Encoding and checking the link's own frames.
#include "engine/link/PeerProtocol.h"

#include "engine/link/DeviceAddress.h"
#include "engine/link/RecordStream.h"

namespace engine::link {
namespace {
// Builds the link's frames as bytes and checks an incoming hello. The hello and time builders
// assemble a body and hand it to appendPeerFrame, which puts the length and the type byte in
// front. parseHello works on the body alone, after the framing and the type byte have been taken
// off. Both sides of the hello rely on the same fixed layout, so a change to one needs the same
// change in the other.
constexpr std::uint8_t kMagic[4] = {'T', 'R', 'L', 'K'};
}

void appendPeerFrame(Bytes& out, PeerFrame type, std::span<const std::uint8_t> body) {
    // The length counts the type byte as well as the body, so a frame without a body is 00 00 00
    // 01 followed by its type and never has length zero.
    appendBigEndian32(out, static_cast<std::uint32_t>(body.size() + 1));
    out.push_back(static_cast<std::uint8_t>(type));
    out.insert(out.end(), body.begin(), body.end());
}

void appendHello(Bytes& out, PeerFrame type, const PeerHello& hello) {
    Bytes body(std::begin(kMagic), std::end(kMagic));
    body.push_back(kPeerProtocolVersion);
    // The address goes out without a length of its own; parseHello finds the name length by
    // counting kDeviceAddressLength bytes, so an address of another size would shift everything
    // after it.
    body.insert(body.end(), hello.address.begin(), hello.address.end());
    const std::string name = sanitizeDeviceName(hello.name);
    body.push_back(static_cast<std::uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    appendPeerFrame(out, type, body);
}

std::optional<PeerHello> parseHello(std::span<const std::uint8_t> body, std::string& error) {
    constexpr std::size_t kFixed = 4 + 1 + kDeviceAddressLength + 1;
    // This minimum covers every fixed field, including the name length byte, so the indexing below
    // stays inside the body even when the name is empty.
    if (body.size() < kFixed) {
        error = "hello too short";
        return std::nullopt;
    }
    if (!std::equal(std::begin(kMagic), std::end(kMagic), body.begin())) {
        error = "not a tiltrally link";
        return std::nullopt;
    }
    if (body[4] != kPeerProtocolVersion) {
        error = "link protocol version " + std::to_string(body[4]) + " is not supported";
        return std::nullopt;
    }
    PeerHello hello;
    hello.address.assign(body.begin() + 5, body.begin() + 5 + kDeviceAddressLength);
    if (!isValidDeviceAddress(hello.address)) {
        error = "malformed device address";
        return std::nullopt;
    }
    const std::size_t nameLength = body[kFixed - 1];
    // The match must be exact: a name cut short and stray bytes after it are both refused.
    if (body.size() != kFixed + nameLength) {
        error = "hello name length does not match";
        return std::nullopt;
    }
    hello.name = sanitizeDeviceName(std::string(body.begin() + kFixed, body.end()));
    return hello;
}

void appendTimeFrame(Bytes& out, PeerFrame type, std::int64_t a, std::int64_t b) {
    Bytes body;
    appendBigEndian64(body, a);
    // Only a TimeReply carries b, giving a 16-byte body; for the other types b is ignored and the
    // body is 8 bytes.
    if (type == PeerFrame::TimeReply) appendBigEndian64(body, b);
    appendPeerFrame(out, type, body);
}

const char* refuseReasonText(RefuseReason reason) {
    switch (reason) {
        case RefuseReason::Busy: return "the device is already linked";
        case RefuseReason::NotPaired: return "not paired and the device is not visible";
        case RefuseReason::SameAddress: return "both devices have the same address (shared data folder?)";
    }
    // The enum can hold any byte value, so a reason outside the three cases ends up here instead
    // of running off the function.
    return "unknown reason";
}

}  // namespace engine::link
