// The earlier car-state record; kept for the wire format, nobody sends it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct DrivingInfo01 : BluetoothMessage {
    static constexpr std::size_t Size = 72;

    std::int64_t sendTime = 0;
    std::int32_t msgNr = 0;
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

    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int32(msgNr);
        w.rotation(rotation);
        w.vector3(position);
        w.vector3(angularVelocity);
        w.vector3(velocity);
        w.float32(input_Acceleration_Raw);
        w.float32(input_Turn);
    }
    static DrivingInfo01 read(RecordReader& r) {
        DrivingInfo01 m;
        m.sendTime = r.int64();
        m.msgNr = r.int32();
        m.rotation = r.rotation("rotation");
        m.position = r.vector3("position");
        m.angularVelocity = r.vector3("angularVelocity");
        m.velocity = r.vector3("velocity");
        m.input_Acceleration_Raw = r.float32("input_Acceleration_Raw");
        m.input_Turn = r.float32("input_Turn");
        return m;
    }
};

}  // namespace MessageStructs
