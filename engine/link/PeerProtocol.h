// What two linked processes say on their TCP stream, beside the game's own records. Every frame
// is length-prefixed (RecordStream) and starts with one type byte. A connection opens with the
// client's Hello; the server answers Welcome (same body) once it accepts the peer, or Refuse.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/link/LinkPlugin.h"

namespace engine::link {

enum class PeerFrame : std::uint8_t {
    Hello = 1,
    Welcome = 2,
    Refuse = 3,
    Data = 4,        // one game record
    Heartbeat = 5,
    TimeRequest = 6, // t0 (requester's clock)
    TimeReply = 7,   // t0 echoed, t1 (replier's clock)
    TimeResult = 8,  // the offset the receiver is to use: its local = peer - result
};

enum class RefuseReason : std::uint8_t { Busy = 1, NotPaired = 2, SameAddress = 3 };

inline constexpr std::uint8_t kPeerProtocolVersion = 1;
// The largest frame accepted: a game record is under 200 bytes, so anything near this is an attack
// or a broken stream, and the connection is dropped.
inline constexpr std::size_t kMaxPeerFrameBytes = 64 * 1024;

struct PeerHello {
    std::string address;
    std::string name;
};

void appendPeerFrame(Bytes& out, PeerFrame type, std::span<const std::uint8_t> body = {});
void appendHello(Bytes& out, PeerFrame type, const PeerHello& hello);
// The body after the type byte; nothing (and `error` set) when it is not a well-formed Hello.
std::optional<PeerHello> parseHello(std::span<const std::uint8_t> body, std::string& error);
void appendTimeFrame(Bytes& out, PeerFrame type, std::int64_t a, std::int64_t b = 0);
const char* refuseReasonText(RefuseReason reason);

}  // namespace engine::link
