// The earlier car-state record; kept for the wire format, nobody sends it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct DrivingInfo01 : BluetoothMessage {
    // The sum of the fields below: 8 + 4 for the time and number, 16 for the rotation, 3 x 12 for
    // the vectors and 2 x 4 for the inputs make 72. It has to change with them.
    static constexpr std::size_t Size = 72;

    std::int64_t sendTime = 0;
    std::int32_t msgNr = 0;
    // glm's constructor takes w first, so this is the identity; four zeros would be no rotation at
    // all.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 position{0.0f};
    glm::vec3 angularVelocity{0.0f};  // rad/s
    glm::vec3 velocity{0.0f};         // m/s
    float input_Acceleration_Raw = 0.0f;
    float input_Turn = 0.0f;

    DrivingInfo01() = default;
    DrivingInfo01(std::int64_t sendTime, std::int32_t msgNr, glm::quat rotation, glm::vec3 position,
                  glm::vec3 angularVelocity, glm::vec3 velocity, float input_Acceleration_Raw, float input_Turn)
        : sendTime(sendTime), msgNr(msgNr), rotation(rotation), position(position), angularVelocity(angularVelocity),
          velocity(velocity), input_Acceleration_Raw(input_Acceleration_Raw), input_Turn(input_Turn) {}

    // Self is const when writing and mutable when reading. The rotation goes before the position
    // here, the reverse of DrivingInfo02, so the two images are not interchangeable.
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.msgNr);
        f.rotation(m.rotation, "rotation");
        f.vector3(m.position, "position");
        f.vector3(m.angularVelocity, "angularVelocity");
        f.vector3(m.velocity, "velocity");
        f.float32(m.input_Acceleration_Raw, "input_Acceleration_Raw");
        f.float32(m.input_Turn, "input_Turn");
    }
};

}  // namespace MessageStructs
