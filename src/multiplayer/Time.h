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
    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int64(dataTime);
    }
    static Time read(RecordReader& r) {
        const std::int64_t sent = r.int64();
        return Time(sent, r.int64());
    }
};

}  // namespace MessageStructs
