// The earlier link's driving records: a car's state with its movement type (the earlier car
// model's MovementTypes as int32), in the image layout of the earlier phones.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"
#include "prototypes/DEPRECATEDVehicle.h"

namespace Assets::Scripts::Connectivity::MessageStructs {

using ::MessageStructs::BluetoothMessage;
using MovementTypes = DEPRECATEDVehicle::MovementTypes;

struct DrivingInformationMessage : BluetoothMessage {
    // The fields end at byte 60: time 8, frame count 4, position 12, rotation 16, four floats 16,
    // movement type 4. The last four bytes are padding that brings the size to a multiple of 8,
    // and the writer leaves them 0.
    static constexpr std::size_t Size = 64;
    static constexpr const char* Name = "DrivingInformationMessage";

    std::int64_t sendTime = 0;
    std::int32_t frameCount = 0;
    glm::vec3 pos{0.0f};
    // The constructor takes w first, so this is the identity rotation; an all-zero default would
    // be refused by the reader.
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    float speed = 0.0f, acceleration = 0.0f, wheelPosition = 0.0f, currentCurveRadius = 0.0f;
    MovementTypes movementType = MovementTypes::STAND;

    DrivingInformationMessage() = default;
    // The movement type is the second argument here but the last field of the image; argument
    // order has no effect on the layout.
    DrivingInformationMessage(std::int64_t sendTime, MovementTypes movementType, std::int32_t frameCount, glm::vec3 pos,
                              glm::quat rot, float speed, float acceleration, float wheelPosition, float currentCurveRadius)
        : sendTime(sendTime), frameCount(frameCount), pos(pos), rot(rot), speed(speed), acceleration(acceleration),
          wheelPosition(wheelPosition), currentCurveRadius(currentCurveRadius), movementType(movementType) {}
    std::int64_t GetSendTime() const { return sendTime; }
    void SetSendTime(std::int64_t t) { sendTime = t; }

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        // These calls set the byte layout, so reordering them breaks the exchange with the other
        // phone even if Size still fits.
        f.int64(m.sendTime);
        f.int32(m.frameCount);
        f.vector3(m.pos, "pos");
        f.rotation(m.rot, "rot");
        f.float32(m.speed, "speed");
        f.float32(m.acceleration, "acceleration");
        f.float32(m.wheelPosition, "wheelPosition");
        f.float32(m.currentCurveRadius, "currentCurveRadius");
        // The reader refuses values outside STAND to BRAKE_BACK and falls back to STAND, so both
        // must remain the lowest and highest values of the enumeration.
        f.enumeration(m.movementType, "movementType", MovementTypes::STAND, MovementTypes::BRAKE_BACK);
    }
};

// The collision-time state: position, rotation, velocity, torque, steering and movement type.
// `WithTorque` false is the server player's record, which carries no torque.
template <int Tag, bool WithTorque>
struct DrivingInformationCollisionRecord : BluetoothMessage {
    // Time, position, rotation and velocity take 48 bytes. With torque, three more values end at
    // 60, padded to 64; without it, two end at 56, already a multiple of 8.
    static constexpr std::size_t Size = WithTorque ? 64 : 56;

    std::int64_t sendTime = 0;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Velocity{0.0f};
    // Present in both variants so that code can use either alike; without torque in the image,
    // reading leaves it at 0.
    float Torque = 0.0f;
    float SteeringWheelAngle = 0.0f;
    MovementTypes MovementType = MovementTypes::STAND;

    DrivingInformationCollisionRecord() = default;
    // A torque given to the variant without one is replaced by 0, so the sender's copy holds the
    // same value as the receiver's.
    DrivingInformationCollisionRecord(std::int64_t sendTime, MovementTypes movementType, glm::vec3 position,
                                      glm::quat rotation, glm::vec3 velocity, float torque, float steeringWheelAngle)
        : sendTime(sendTime), Position(position), Rotation(rotation), Velocity(velocity), Torque(WithTorque ? torque : 0.0f),
          SteeringWheelAngle(steeringWheelAngle), MovementType(movementType) {}
    std::int64_t GetSendTime() const { return sendTime; }
    void SetSendTime(std::int64_t t) { sendTime = t; }

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.vector3(m.Position, "Position");
        f.rotation(m.Rotation, "Rotation");
        f.vector3(m.Velocity, "Velocity");
        // Decided at compile time and alike for reading and writing. Leaving torque out moves the
        // steering angle from byte 52 to 48, so the two variants cannot read each other's images.
        if constexpr (WithTorque) f.float32(m.Torque, "Torque");
        f.float32(m.SteeringWheelAngle, "SteeringWheelAngle");
        f.enumeration(m.MovementType, "MovementType", MovementTypes::STAND, MovementTypes::BRAKE_BACK);
    }
};

// The tag is not written to the image; it only gives each record its own base type, so records
// with equal layouts remain unrelated types.
struct DrivingInformationMessageCollision : DrivingInformationCollisionRecord<3, true> {
    using DrivingInformationCollisionRecord::DrivingInformationCollisionRecord;
    static constexpr const char* Name = "DrivingInformationMessageCollision";
};
// Same 64-byte layout as the record above, so the image alone does not tell them apart; the
// receiver must know the type from elsewhere.
struct DrivingInformationMessageCollisionClientPlayer : DrivingInformationCollisionRecord<4, true> {
    using DrivingInformationCollisionRecord::DrivingInformationCollisionRecord;
    static constexpr const char* Name = "DrivingInformationMessageCollisionClientPlayer";
};
// The one record here without torque, and so the one with the 56-byte image; its inherited
// constructor still takes a torque argument.
struct DrivingInformationMessageCollisionServerPlayer : DrivingInformationCollisionRecord<5, false> {
    using DrivingInformationCollisionRecord::DrivingInformationCollisionRecord;
    static constexpr const char* Name = "DrivingInformationMessageCollisionServerPlayer";
};
struct DrivingInformationMessageCollisionServerEnemy : DrivingInformationCollisionRecord<6, true> {
    using DrivingInformationCollisionRecord::DrivingInformationCollisionRecord;
    static constexpr const char* Name = "DrivingInformationMessageCollisionServerEnemy";
};

}  // namespace Assets::Scripts::Connectivity::MessageStructs
