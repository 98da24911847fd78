// The earlier link's message store: each physics step it fetches the legacy connector's frames
// ([type][send time, big-endian int64 ms][record image]), decodes each type as its own record,
// moves its send time onto the local clock and keeps the newest record of each type until it is
// taken. Frames of type 0, of unknown types, too short for their record or with values that fail
// their checks are dropped and logged; nothing is read past a frame's end.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "engine/core/Component.h"
#include "engine/link/LinkPlugin.h"
#include "multiplayer/legacy/LegacyDrivingRecords.h"
#include "multiplayer/legacy/LegacyRaceRecords.h"

namespace Assets::Scripts::Connectivity {

class BluetoothConnector;

class MessageController : public engine::Component {
public:
    enum class BluetoothMessageTypes : std::uint8_t {
        PluginInternMessages = 0,
        SnycTimeBlink = 1,
        DrivingInformation = 2,
        DrivingInformationCollision = 3,
        DrivingInformationCollisionClientPlayer = 4,
        DrivingInformationCollisionServerPlayer = 5,
        DrivingInformationCollisionServerEnemy = 6,
        RequestRaceStart = 7,
        RequestRaceStartConfirmation = 8,
        RaceStartCommand = 9,
        RaceTimeSubmission = 10,
    };
    using Record = std::variant<MessageStructs::BlinkMessage, MessageStructs::DrivingInformationMessage,
                                MessageStructs::DrivingInformationMessageCollision,
                                MessageStructs::DrivingInformationMessageCollisionClientPlayer,
                                MessageStructs::DrivingInformationMessageCollisionServerPlayer,
                                MessageStructs::DrivingInformationMessageCollisionServerEnemy,
                                MessageStructs::RequestRaceStart, MessageStructs::RequestRaceStartConfirmation,
                                MessageStructs::RaceStartCommand, MessageStructs::RaceTimeSubmission>;

    std::map<BluetoothMessageTypes, Record> freshMessages;
    bool gameIsOn = false;
    BluetoothConnector* bluetoothConnector = nullptr;
    int dropped = 0;  // frames refused so far

    // The record of a type (its message type from the table), or none.
    static std::optional<Record> Decode(std::span<const std::uint8_t> frame, std::int64_t clockDifference,
                                        BluetoothMessageTypes& type, std::string& problem);
    // Decodes and stores one frame; false (logged) when it was dropped.
    bool Receive(std::span<const std::uint8_t> frame, std::int32_t clockDifference);

    template <class T>
    std::optional<T> TryFetchMessage() {
        for (auto it = freshMessages.begin(); it != freshMessages.end(); ++it)
            if (auto* record = std::get_if<T>(&it->second)) {
                T taken = *record;
                freshMessages.erase(it);
                return taken;
            }
        return std::nullopt;
    }
    template <class T>
    T TryFetchMessage(bool& success) {
        auto record = TryFetchMessage<T>();
        success = record.has_value();
        return record.value_or(T{});
    }

    template <class T>
    void SendMessage(BluetoothMessageTypes type, const T& record);
    template <class T>
    static engine::link::Bytes StructToBytes(const T& record) {
        ::MessageStructs::RecordWriter writer(T::Size);
        T::fields(record, writer);
        return writer.take();
    }

    void onStart() override;
    void onFixedStep() override;
};

}  // namespace Assets::Scripts::Connectivity

#include "multiplayer/legacy/LegacyBluetoothConnector.h"

template <class T>
void Assets::Scripts::Connectivity::MessageController::SendMessage(BluetoothMessageTypes type, const T& record) {
    if (bluetoothConnector) bluetoothConnector->sendMessage(static_cast<int>(type), StructToBytes(record));
}
