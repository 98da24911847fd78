// The earlier link's small records: the clock blink, the race start handshake, the start
// command, a race time, and a plain position, in the image layout of the earlier phones.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

#include "multiplayer/BluetoothMessage.h"

namespace Assets::Scripts::Connectivity::MessageStructs {

using ::MessageStructs::BluetoothMessage;

// The send-time accessors every earlier record offers.
template <class Self>
struct LegacyRecord : BluetoothMessage {
    // A record declares sendTime itself because its place in the image is not the same in all of
    // them; the cast to Self reaches that member without a virtual call. This holds only while
    // Self is the struct that derives from LegacyRecord<Self> and has a member of exactly this
    // name.
    std::int64_t GetSendTime() const { return static_cast<const Self&>(*this).sendTime; }
    void SetSendTime(std::int64_t t) { static_cast<Self&>(*this).sendTime = t; }
};

struct BlinkMessage : LegacyRecord<BlinkMessage> {
    // The fields take 8 + 4 = 12 bytes, rounded up to 16 because the eight-byte integer aligns the
    // whole to a multiple of eight. StructToBytes hands this number to its writer, so it has to
    // follow any change to the field list.
    static constexpr std::size_t Size = 16;
    static constexpr const char* Name = "BlinkMessage";
    // On receipt MessageController overwrites this with the time from the frame header, moved onto
    // the local clock.
    std::int64_t sendTime = 0;
    std::int32_t blinkTime = 0;
    // Declaring the other constructor removes the implicit default one, and TryFetchMessage(bool&)
    // needs T{} as its result when no such record is stored.
    BlinkMessage() = default;
    BlinkMessage(std::int64_t sendTime, std::int32_t blinkTime) : sendTime(sendTime), blinkTime(blinkTime) {}
    // One field list serves const and mutable records, since Self is deduced with its constness;
    // StructToBytes passes a const record and a writer. The order of the calls is the order in the
    // image, so both ends of the link must agree on it.
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.blinkTime);
    }
};

struct RequestRaceStart : LegacyRecord<RequestRaceStart> {
    static constexpr std::size_t Size = 16;
    static constexpr const char* Name = "RequestRaceStart";
    std::int64_t sendTime = 0;
    std::int32_t carID = 0, circuitID = 0;
    RequestRaceStart() = default;
    RequestRaceStart(std::int64_t sendTime, std::int32_t carID, std::int32_t circuitID)
        : sendTime(sendTime), carID(carID), circuitID(circuitID) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.carID);
        f.int32(m.circuitID);
    }
};

struct RequestRaceStartConfirmation : LegacyRecord<RequestRaceStartConfirmation> {
    // 8 + 4 + 4 bytes fill the image with no padding, so a further field would enlarge it.
    static constexpr std::size_t Size = 16;
    static constexpr const char* Name = "RequestRaceStartConfirmation";
    std::int64_t sendTime = 0;
    std::int32_t participantID = 0, senderParticipantID = 0;
    RequestRaceStartConfirmation() = default;
    RequestRaceStartConfirmation(std::int64_t sendTime, std::int32_t participantID, std::int32_t senderParticipantID)
        : sendTime(sendTime), participantID(participantID), senderParticipantID(senderParticipantID) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.participantID);
        f.int32(m.senderParticipantID);
    }
};

struct RaceStartCommand : LegacyRecord<RaceStartCommand> {
    static constexpr std::size_t Size = 16;
    static constexpr const char* Name = "RaceStartCommand";
    std::int64_t sendTime = 0;
    std::int64_t timeUntilStart = 0;  // ms
    RaceStartCommand() = default;
    RaceStartCommand(std::int64_t sendTime, std::int64_t timeUntilStart) : sendTime(sendTime), timeUntilStart(timeUntilStart) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int64(m.timeUntilStart);
    }
};

struct RaceTimeSubmission : LegacyRecord<RaceTimeSubmission> {
    // The fields sum to 20 bytes, but raceTime has to start at a multiple of eight: sendTime at 0,
    // participantID at 8, four bytes of padding, raceTime at 16, end at 24.
    static constexpr std::size_t Size = 24;
    static constexpr const char* Name = "RaceTimeSubmission";
    std::int64_t sendTime = 0;
    std::int32_t participantID = 0;
    std::int64_t raceTime = 0;  // ms
    RaceTimeSubmission() = default;
    RaceTimeSubmission(std::int64_t sendTime, std::int32_t participantID, std::int64_t raceTime)
        : sendTime(sendTime), participantID(participantID), raceTime(raceTime) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.int64(m.sendTime);
        f.int32(m.participantID);
        f.int64(m.raceTime);
    }
};

struct SimplePostion : LegacyRecord<SimplePostion> {
    // 12 bytes of position, four of padding and sendTime at 16 give 24.
    static constexpr std::size_t Size = 24;
    static constexpr const char* Name = "SimplePostion";
    glm::vec3 position{0.0f};
    std::int64_t sendTime = 0;
    SimplePostion() = default;
    SimplePostion(glm::vec3 position, std::int64_t sendTime) : position(position), sendTime(sendTime) {}
    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        f.vector3(m.position, "position");
        f.int64(m.sendTime);
    }
};

}  // namespace Assets::Scripts::Connectivity::MessageStructs
