// SUBMIT_RACE_TIME: a participant's finishing time.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct RaceResult : BluetoothMessage {
    // The ID fills bytes 0 to 3, four pad bytes align the int64, and the time fills 8 to 15.
    static constexpr std::size_t Size = 16;
    std::int32_t participantID = 0;
    std::int64_t raceTime = 0;  // ms

    RaceResult() = default;
    RaceResult(std::int32_t participantID, std::int64_t raceTime) : participantID(participantID), raceTime(raceTime) {}

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int32(m.participantID);
        f.int64(m.raceTime);
        // Takes effect only on reading: RecordWriter ignores it, so a negative time is written and
        // then refused by the receiver.
        f.require(m.raceTime >= 0, "raceTime is negative");
    }
};

}  // namespace MessageStructs
