// ROCKET_FOLLOWING_EXPLOSION: a homing rocket went off; `killed` says whether it hit its target.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Rocket_Following_Explosion : BluetoothMessage {
    static constexpr std::size_t Size = 32;

    std::int64_t sendTime = 0;  // sender's Clock, ms
    std::int32_t raceID = 0;
    std::int32_t rocketID_AssignedParticipant = 0;
    std::int32_t rocketID_RocketInstance = 0;
    std::int32_t sender_ID = 0;
    std::int32_t aim_ID = 0;
    bool killed = false;

    Rocket_Following_Explosion() = default;
    Rocket_Following_Explosion(std::int64_t sendTime, std::int32_t raceID, std::int32_t rocketID_AssignedParticipant,
                               std::int32_t rocketID_RocketInstance, std::int32_t sender_ID, std::int32_t aim_ID,
                               bool killed)
        : sendTime(sendTime), raceID(raceID), rocketID_AssignedParticipant(rocketID_AssignedParticipant),
          rocketID_RocketInstance(rocketID_RocketInstance), sender_ID(sender_ID), aim_ID(aim_ID), killed(killed) {}

    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int32(raceID);
        w.int32(rocketID_AssignedParticipant);
        w.int32(rocketID_RocketInstance);
        w.int32(sender_ID);
        w.int32(aim_ID);
        w.flag(killed);
    }
    static Rocket_Following_Explosion read(RecordReader& r) {
        Rocket_Following_Explosion m;
        m.sendTime = r.int64();
        m.raceID = r.int32();
        m.rocketID_AssignedParticipant = r.int32();
        m.rocketID_RocketInstance = r.int32();
        m.sender_ID = r.int32();
        m.aim_ID = r.int32();
        m.killed = r.flag();
        return m;
    }
};

}  // namespace MessageStructs
