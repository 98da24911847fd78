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

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.msgNr);
        f.int32(m.raceID);
        f.int32(m.rocketID_AssignedParticpant);
        f.int32(m.rocketID_RocketInstance);
        f.vector3(m.position, "position");
        f.rotation(m.rotation, "rotation");
        f.vector3(m.velocity, "velocity");
        f.vector3(m.acceleration, "acceleration");
    }
};

}  // namespace MessageStructs
