/*
 * Turns raw link frames into typed records and keeps the latest of each type. On a physics step
 * the connector's frames go one by one through Receive, which has Decode check the header, shift
 * the send time and choose the record struct by the type byte. The result lands in freshMessages,
 * where TryFetchMessage later removes it. onStart has to find the connector and set gameIsOn
 * before any frame is fetched.
 */
#include "multiplayer/legacy/MessageController.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "multiplayer/MessageProcessingUtils.h"

namespace Assets::Scripts::Connectivity {

namespace {

constexpr std::size_t kHeaderBytes = 9;  // type and send time

// Converts the image first and sets the send time afterwards, because the image holds a sendTime
// of its own that would otherwise replace the adjusted one. A failed conversion returns none, with
// problem passed through to the caller.
template <class T>
std::optional<MessageController::Record> read(std::span<const std::uint8_t> image, std::int64_t sendTime,
                                              std::string& problem) {
    auto record = MessageProcessingUtils::TryConvertByteArrayToStruct<T>(image, problem);
    if (!record) return std::nullopt;
    record->SetSendTime(sendTime);
    return MessageController::Record(*record);
}

// The generic lambda is compiled for every alternative of Record, so a type added to the variant
// must offer GetSendTime.
std::int64_t sendTimeOf(const MessageController::Record& record) {
    return std::visit([](const auto& r) { return r.GetSendTime(); }, record);
}

}  // namespace

std::optional<MessageController::Record> MessageController::Decode(std::span<const std::uint8_t> frame,
                                                                   std::int64_t clockDifference,
                                                                   BluetoothMessageTypes& type, std::string& problem) {
    // This test comes before any indexing: it covers frame[0], the eight time bytes and the
    // subspan below, which is empty for a frame of exactly nine bytes.
    if (frame.size() < kHeaderBytes) {
        problem = "frame of " + std::to_string(frame.size()) + " bytes has no type and send time";
        return std::nullopt;
    }
    std::uint64_t raw = 0;
    // Most significant byte first: six zero bytes, then 3 and 232, give 3 * 256 + 232 = 1000. With
    // a clockDifference of 250 the local send time is 750. The sum is unsigned so that shifting
    // into the top bit is well defined.
    for (std::size_t i = 1; i < kHeaderBytes; ++i) raw = (raw << 8) | frame[i];
    const std::int64_t sendTime = static_cast<std::int64_t>(raw) - clockDifference;
    const auto image = frame.subspan(kHeaderBytes);
    // Any byte value can be cast; one that matches no enumerator passes the switch and ends at the
    // refusal below it.
    type = static_cast<BluetoothMessageTypes>(frame[0]);
    namespace M = MessageStructs;
    switch (type) {
    case BluetoothMessageTypes::SnycTimeBlink: return read<M::BlinkMessage>(image, sendTime, problem);
    case BluetoothMessageTypes::DrivingInformation: return read<M::DrivingInformationMessage>(image, sendTime, problem);
    case BluetoothMessageTypes::DrivingInformationCollision:
        return read<M::DrivingInformationMessageCollision>(image, sendTime, problem);
    case BluetoothMessageTypes::DrivingInformationCollisionClientPlayer:
        return read<M::DrivingInformationMessageCollisionClientPlayer>(image, sendTime, problem);
    case BluetoothMessageTypes::DrivingInformationCollisionServerPlayer:
        return read<M::DrivingInformationMessageCollisionServerPlayer>(image, sendTime, problem);
    case BluetoothMessageTypes::DrivingInformationCollisionServerEnemy:
        return read<M::DrivingInformationMessageCollisionServerEnemy>(image, sendTime, problem);
    case BluetoothMessageTypes::RequestRaceStart: return read<M::RequestRaceStart>(image, sendTime, problem);
    case BluetoothMessageTypes::RequestRaceStartConfirmation:
        return read<M::RequestRaceStartConfirmation>(image, sendTime, problem);
    case BluetoothMessageTypes::RaceStartCommand: return read<M::RaceStartCommand>(image, sendTime, problem);
    case BluetoothMessageTypes::RaceTimeSubmission: return read<M::RaceTimeSubmission>(image, sendTime, problem);
    case BluetoothMessageTypes::PluginInternMessages: break;
    }
    problem = "frame of type " + std::to_string(frame[0]) + " carries no record";
    return std::nullopt;
}

bool MessageController::Receive(std::span<const std::uint8_t> frame, std::int32_t clockDifference) {
    BluetoothMessageTypes type{};
    std::string problem;
    auto record = Decode(frame, clockDifference, type, problem);
    if (!record) {
        ++dropped;
        engine::Log::warning("legacy link: frame dropped: {}", problem);
        return false;
    }
    auto stored = freshMessages.find(type);
    // A record that is not newer leaves the stored one in place, yet counts as received, not
    // dropped. With 750 stored, 700 and 750 change nothing and 751 replaces it, so frames arriving
    // out of order cannot bring back older state.
    if (stored != freshMessages.end() && sendTimeOf(stored->second) >= sendTimeOf(*record)) return true;
    freshMessages.insert_or_assign(type, std::move(*record));
    return true;
}

void MessageController::onStart() {
    bluetoothConnector = object().getComponent<BluetoothConnector>();
    gameIsOn = true;
}

void MessageController::onFixedStep() {
    // The connector stays null when the object has no such component; the step then does nothing.
    if (!gameIsOn || bluetoothConnector == nullptr) return;
    const auto start = std::chrono::steady_clock::now();
    bool success = false;
    // The fetch runs once, before the first pass of the loop, and success is read only after the
    // loop, so the logged time covers decoding as well as fetching.
    for (const auto& frame : bluetoothConnector->fetchMessages(success)) Receive(frame, bluetoothConnector->clockDifference);
    if (success)
        engine::Log::info("MC FetchMessages from BT took{}",
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace Assets::Scripts::Connectivity
