// A race time; kept for the wire format, nobody sends it.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct FinishedRace : BluetoothMessage {
    static constexpr std::size_t Size = 8;
    std::int64_t raceTime = 0;  // ms
    FinishedRace() = default;
    explicit FinishedRace(std::int64_t raceTime) : raceTime(raceTime) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.raceTime);
    }
};

}  // namespace MessageStructs
