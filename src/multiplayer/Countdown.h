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

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int64(m.dataTime);
        f.int32(m.raceID);
    }
};

}  // namespace MessageStructs
