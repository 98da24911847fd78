// Everything the other phone can send: a fetched stream is split into messages, each message's
// key and size are checked, and the message is read as every record type. Whatever reads without
// a problem must write back to the same image and read again the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/link/DiscoveryProtocol.h"
#include "engine/link/PeerProtocol.h"
#include "multiplayer/MessageKeys.h"
#include "multiplayer/MessageProcessingUtils.h"
#include "multiplayer/MessageRecords.h"

namespace {

using Bytes = MessageProcessingUtils::Bytes;

template <class T>
void readAndWriteBack(std::span<const uint8_t> bytes) {
    std::string problem;
    const auto record = MessageProcessingUtils::TryConvertByteArrayToStruct<T>(bytes, problem);
    if (!record) return;
    const Bytes image = MessageProcessingUtils::ConvertStructToByteArray(*record);
    if (image.size() != T::Size) std::abort();
    const auto again = MessageProcessingUtils::TryConvertByteArrayToStruct<T>(image, problem);
    if (!again) std::abort();  // what we wrote, we must read
    if (MessageProcessingUtils::ConvertStructToByteArray(*again) != image) std::abort();
}

void everyRecord(std::span<const uint8_t> body) {
    using namespace MessageStructs;
    readAndWriteBack<Basic>(body);
    readAndWriteBack<Countdown>(body);
    readAndWriteBack<DrivingInfo01>(body);
    readAndWriteBack<DrivingInfo02>(body);
    readAndWriteBack<EmptyMessage>(body);
    readAndWriteBack<FinishedRace>(body);
    readAndWriteBack<Int>(body);
    readAndWriteBack<MenuSettingsTransfer>(body);
    readAndWriteBack<Participant>(body);
    readAndWriteBack<RaceResult>(body);
    readAndWriteBack<Rocket_Following_Data>(body);
    readAndWriteBack<Rocket_Following_Explosion>(body);
    readAndWriteBack<Rocket_Following_Generation>(body);
    readAndWriteBack<SettingSelectedVehicle>(body);
    readAndWriteBack<TestMessage>(body);
    readAndWriteBack<Time>(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    for (const Bytes& message : MessageProcessingUtils::SplitByteArrayUsingLengthHeader(input)) {
        if (!MessageStructs::checkIncomingMessage(message).empty()) continue;
        MessageProcessingUtils::GetKeyFromMessage(message);
        everyRecord(MessageProcessingUtils::SplitKeyFromMessage(message));
    }
    // The same bytes as a bare record, and as the link's own frames.
    everyRecord(input);
    std::string error;
    engine::link::parseHello(input, error);
    engine::link::parseDatagram(input);
    return 0;
}
