// DRIVING_INFO: the link test bench's number.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct TestMessage : BluetoothMessage {
    static constexpr std::size_t Size = 4;
    std::int32_t i = 0;
    TestMessage() = default;
    explicit TestMessage(std::int32_t i) : i(i) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        // No range is required, so negative numbers pass too; these four bytes are the whole
        // image.
        f.int32(m.i);
    }
};

}  // namespace MessageStructs
