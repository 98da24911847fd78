// SUBMIT_PARTICIPANT_ID: one number.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Int : BluetoothMessage {
    // Must match the four bytes that fields transfers, because records are written and read
    // through a buffer of exactly Size bytes.
    static constexpr std::size_t Size = 4;
    std::int32_t number = 0;
    Int() = default;
    explicit Int(std::int32_t number) : number(number) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int32(m.number);
    }
};

}  // namespace MessageStructs
