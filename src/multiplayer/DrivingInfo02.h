// DRIVING_INFO_2: the local car's state, sent every second frame to drive the remote car.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct DrivingInfo02 : BluetoothMessage {
    static constexpr std::size_t Size = 88;
    static constexpr std::int32_t kModeMax = 3;  // Vehicle.Mode: STANDING .. SWIMMING

    std::int64_t sendTime = 0;  // sender's Clock, ms
    std::int32_t msgNr = 0;
    std::int32_t raceID = 0;
    std::int32_t mode = 0;  // Vehicle.Mode value
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};         // m/s
    glm::vec3 angularVelocity{0.0f};  // rad/s
    float input_Acceleration_Raw = 0.0f;
    float input_Turn = 0.0f;
    bool isDrifting = false;
    bool hasBoostActive = false;

    DrivingInfo02() = default;
    DrivingInfo02(std::int64_t sendTime, std::int32_t msgNr, std::int32_t raceID, std::int32_t mode,
                  glm::vec3 position, glm::quat rotation, glm::vec3 velocity, glm::vec3 angularVelocity,
                  float input_Acceleration_Raw, float input_Turn, bool isDrifting, bool hasBoostActive)
        : sendTime(sendTime), msgNr(msgNr), raceID(raceID), mode(mode), position(position), rotation(rotation),
          velocity(velocity), angularVelocity(angularVelocity), input_Acceleration_Raw(input_Acceleration_Raw),
          input_Turn(input_Turn), isDrifting(isDrifting), hasBoostActive(hasBoostActive) {}

    void write(RecordWriter& w) const {
        w.int64(sendTime);
        w.int32(msgNr);
        w.int32(raceID);
        w.int32(mode);
        w.vector3(position);
        w.rotation(rotation);
        w.vector3(velocity);
        w.vector3(angularVelocity);
        w.float32(input_Acceleration_Raw);
        w.float32(input_Turn);
        w.flag(isDrifting);
        w.flag(hasBoostActive);
    }
    static DrivingInfo02 read(RecordReader& r) {
        DrivingInfo02 m;
        m.sendTime = r.int64();
        m.msgNr = r.int32();
        m.raceID = r.int32();
        m.mode = r.enumValue("mode", 0, kModeMax);
        m.position = r.vector3("position");
        m.rotation = r.rotation("rotation");
        m.velocity = r.vector3("velocity");
        m.angularVelocity = r.vector3("angularVelocity");
        m.input_Acceleration_Raw = r.float32("input_Acceleration_Raw");
        m.input_Turn = r.float32("input_Turn");
        m.isDrifting = r.flag();
        m.hasBoostActive = r.flag();
        return m;
    }
};

}  // namespace MessageStructs
