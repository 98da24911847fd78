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
    void write(RecordWriter& w) const { w.int64(raceTime); }
    static FinishedRace read(RecordReader& r) { return FinishedRace(r.int64()); }
};

}  // namespace MessageStructs
