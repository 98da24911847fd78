// START_COUNTDOWN: when the race starts, in the sender's clock, and which race it is.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Countdown : BluetoothMessage {
    static constexpr std::size_t Size = 24;
    std::int64_t sendTime = 0;  // sender's Clock, ms
    std::int64_t dataTime = 0;  // race start in the sender's Clock, ms
    std::int32_t raceID = 0;

    Countdown() = default;
    Countdown(std::int64_t sendTime, std::int64_t dataTime, std::int32_t raceID)
        : sendTime(sendTime), dataTime(dataTime), raceID(raceID) {}

    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int64(dataTime);
        w.int32(raceID);
    }
    static Countdown read(RecordReader& r) {
        Countdown m;
        m.sendTime = r.int64();
        m.dataTime = r.int64();
        m.raceID = r.int32();
        return m;
    }
};

}  // namespace MessageStructs
