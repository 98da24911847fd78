// The results-continue record: one int32 that nobody reads.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

// Senders use the default (0).
struct EmptyMessage : BluetoothMessage {
    static constexpr std::size_t Size = 4;
    std::int32_t i = 0;
    EmptyMessage() = default;
    // Stores 42 whatever it is given, as this record always has.
    explicit EmptyMessage(std::int32_t) : i(42) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int32(m.i);
    }
};

}  // namespace MessageStructs
