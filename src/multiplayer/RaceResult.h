// SUBMIT_RACE_TIME: a participant's finishing time.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct RaceResult : BluetoothMessage {
    static constexpr std::size_t Size = 16;
    std::int32_t participantID = 0;
    std::int64_t raceTime = 0;  // ms

    RaceResult() = default;
    RaceResult(std::int32_t participantID, std::int64_t raceTime) : participantID(participantID), raceTime(raceTime) {}

    void write(RecordWriter& w) const {
        w.int32(participantID);
        w.int64(raceTime);
    }
    static RaceResult read(RecordReader& r) {
        RaceResult m;
        m.participantID = r.int32();
        m.raceTime = r.int64();
        if (m.raceTime < 0) r.fail("raceTime is negative");
        return m;
    }
};

}  // namespace MessageStructs
