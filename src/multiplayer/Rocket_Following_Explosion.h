// ROCKET_FOLLOWING_EXPLOSION: a homing rocket went off; `killed` says whether it hit its target.
#pragma once

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Rocket_Following_Explosion : BluetoothMessage {
    // Eight bytes of time, five int32 values and a four-byte flag make 32, with no padding.
    static constexpr std::size_t Size = 32;

    std::int64_t sendTime = 0;  // sender's Clock, ms
    std::int32_t raceID = 0;
    // Names the rocket only together with rocketID_RocketInstance, as the instance number alone
    // does not say whose rocket it is.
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

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        // The int64 stands first, at offset 0; placed after a single int32 it would need four pad
        // bytes.
        f.int64(m.sendTime);
        // None of the IDs is range-checked on reading, so a receiver may get any int32, negative
        // ones included.
        f.int32(m.raceID);
        f.int32(m.rocketID_AssignedParticipant);
        f.int32(m.rocketID_RocketInstance);
        f.int32(m.sender_ID);
        f.int32(m.aim_ID);
        // Travels as an int32 written as 0 or 1; the reader takes any non-zero value as true.
        f.flag(m.killed);
    }
};

}  // namespace MessageStructs
