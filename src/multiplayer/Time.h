// A send time and a data time; kept for the wire format, nobody sends it.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Time : BluetoothMessage {
    static constexpr std::size_t Size = 16;
    std::int64_t sendTime = 0;  // ms
    std::int64_t dataTime = 0;  // ms
    Time() = default;
    Time(std::int64_t sendTime, std::int64_t dataTime) : sendTime(sendTime), dataTime(dataTime) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int64(m.dataTime);
    }
};

}  // namespace MessageStructs
