// ROCKET_FOLLOWING_DATA: a flying homing rocket's pose, sent by its shooter every physics step.
// A rocket is named by its shooter's participant number and a running instance number.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct Rocket_Following_Data : BluetoothMessage {
    static constexpr std::size_t Size = 80;

    std::int64_t sendTime = 0;  // sender's Clock, ms
    std::int32_t msgNr = 0;
    std::int32_t raceID = 0;
    std::int32_t rocketID_AssignedParticpant = 0;
    std::int32_t rocketID_RocketInstance = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};      // m/s
    glm::vec3 acceleration{0.0f};  // m/s²

    Rocket_Following_Data() = default;
    Rocket_Following_Data(std::int64_t sendTime, std::int32_t msgNr, std::int32_t raceID,
                          std::int32_t rocketID_AssignedParticpant, std::int32_t rocketID_RocketInstance,
                          glm::vec3 position, glm::quat rotation, glm::vec3 velocity, glm::vec3 acceleration)
        : sendTime(sendTime), msgNr(msgNr), raceID(raceID), rocketID_AssignedParticpant(rocketID_AssignedParticpant),
          rocketID_RocketInstance(rocketID_RocketInstance), position(position), rotation(rotation), velocity(velocity),
          acceleration(acceleration) {}

    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int32(msgNr);
        w.int32(raceID);
        w.int32(rocketID_AssignedParticpant);
        w.int32(rocketID_RocketInstance);
        w.vector3(position);
        w.rotation(rotation);
        w.vector3(velocity);
        w.vector3(acceleration);
    }
    static Rocket_Following_Data read(RecordReader& r) {
        Rocket_Following_Data m;
        m.sendTime = r.int64();
        m.msgNr = r.int32();
        m.raceID = r.int32();
        m.rocketID_AssignedParticpant = r.int32();
        m.rocketID_RocketInstance = r.int32();
        m.position = r.vector3("position");
        m.rotation = r.rotation("rotation");
        m.velocity = r.vector3("velocity");
        m.acceleration = r.vector3("acceleration");
        return m;
    }
};

}  // namespace MessageStructs
