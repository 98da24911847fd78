// DRIVING_INFO_2: the local car's state, sent every second frame to drive the remote car.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace MessageStructs {

struct DrivingInfo02 : BluetoothMessage {
    // 8 for the time, 3 x 4 for the integers, 12 + 16 for the pose, 2 x 12 for the velocities and
    // 2 x 4 for the inputs make 80; the two flags take the other 8.
    static constexpr std::size_t Size = 88;
    // Bounds the mode both in the field list and in EnemyControlMulti::SanitiseReport, so a new
    // mode above 3 is refused until this is raised.
    static constexpr std::int32_t kModeMax = 3;  // Vehicle.Mode: STANDING .. SWIMMING

    std::int64_t sendTime = 0;  // sender's Clock, ms
    // Must rise from report to report: the receiver skips a number that is not above the last one
    // it used.
    std::int32_t msgNr = 0;
    // The receiver ignores a report whose race is not its own.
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

    // The order of these calls is the wire order, so moving, adding or removing one changes the
    // format for both phones, and Size must follow.
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.msgNr);
        f.int32(m.raceID);
        f.enumValue(m.mode, "mode", 0, kModeMax);
        f.vector3(m.position, "position");
        f.rotation(m.rotation, "rotation");
        f.vector3(m.velocity, "velocity");
        f.vector3(m.angularVelocity, "angularVelocity");
        f.float32(m.input_Acceleration_Raw, "input_Acceleration_Raw");
        f.float32(m.input_Turn, "input_Turn");
        f.flag(m.isDrifting);
        f.flag(m.hasBoostActive);
    }
};

}  // namespace MessageStructs
