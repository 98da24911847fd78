// A command message with only a send time: ready reports, pause, resume, quit, restart.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

// The sender's Clock time (ms) with keys 1 and 9; 0 with pause, resume, quit and restart.
struct Basic : BluetoothMessage {
    static constexpr std::size_t Size = 8;
    std::int64_t sendTime = 0;
    Basic() = default;
    explicit Basic(std::int64_t sendTime) : sendTime(sendTime) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
    }
};

}  // namespace MessageStructs
