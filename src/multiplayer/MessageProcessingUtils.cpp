// Record images, keys, the stream split and device lists.
#include "multiplayer/MessageProcessingUtils.h"

#include <stdexcept>

#include "engine/core/Log.h"

// Puts the key in front of the record, where GetKeyFromMessage and SplitKeyFromMessage expect it.
MessageProcessingUtils::Bytes MessageProcessingUtils::AppendKey(std::uint8_t key, std::span<const std::uint8_t> bytes) {
    Bytes message;
    message.reserve(bytes.size() + 1);
    message.push_back(key);
    message.insert(message.end(), bytes.begin(), bytes.end());
    return message;
}

std::vector<MessageProcessingUtils::Bytes> MessageProcessingUtils::SplitByteArrayUsingLengthHeader(
    std::span<const std::uint8_t> bytes) {
    std::vector<Bytes> records;
    std::size_t offset = 0;
    // Each round reads a 4-byte length and then that many bytes: 00 00 00 02 05 07 yields the
    // record 05 07 and ends at offset 6. The offset stays within the data, so the subtractions
    // below cannot wrap.
    while (offset < bytes.size()) {
        if (bytes.size() - offset < 4) {
            engine::Log::error("BT: {} stray bytes at the end of the received data dropped", bytes.size() - offset);
            break;
        }
        const std::int32_t length = GetIntFromByteArray(bytes.subspan(offset, 4));
        offset += 4;
        // Tested before the cast to size_t, which would turn a negative length into a huge one.
        if (length < 0) {
            engine::Log::error("BT: record length {} is negative; the rest of the received data is dropped", length);
            break;
        }
        const auto size = static_cast<std::size_t>(length);
        // Comes before the size limit below, so that skipping an oversized record cannot move the
        // offset past the end.
        if (size > bytes.size() - offset) {
            engine::Log::error("BT: record of {} bytes runs past the received data ({} left); dropped", size,
                               bytes.size() - offset);
            break;
        }
        if (size == 0) {
            engine::Log::error("BT: empty record dropped");
            // The offset already stands behind the length, so the next round starts at the
            // following header.
            continue;
        }
        if (size > kMaxRecordBytes) {
            engine::Log::error("BT: record of {} bytes is larger than any message; dropped", size);
            offset += size;
            continue;
        }
        records.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                             bytes.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    }
    return records;
}

std::int32_t MessageProcessingUtils::GetIntFromByteArray(std::span<const std::uint8_t> b) {
    if (b.size() != 4) throw std::invalid_argument("byteArray has to have length 4");
    // Each byte is widened to unsigned before shifting, so a high top byte does not shift into a
    // sign bit. 00 00 01 2C gives 300, FF FF FF FF gives -1.
    return static_cast<std::int32_t>((std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                                     (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]});
}

std::uint8_t MessageProcessingUtils::GetKeyFromMessage(std::span<const std::uint8_t> message) {
    if (message.empty()) throw std::invalid_argument("a message holds at least its key byte");
    return message[0];
}

MessageProcessingUtils::Bytes MessageProcessingUtils::SplitKeyFromMessage(std::span<const std::uint8_t> message) {
    // Unlike GetKeyFromMessage, this accepts an empty message; the result is then the same as for
    // a message of just a key.
    if (message.empty()) return {};
    return Bytes(message.begin() + 1, message.end());
}

std::vector<ObjectModel::BluetoothDevice> MessageProcessingUtils::ConvertDevicesFromStringToDic(
    const std::vector<std::string>& flat) {
    if (flat.size() % 2 != 0)
        engine::Log::warning("BT: device list of odd length {}; its last entry '{}' is dropped", flat.size(), flat.back());
    std::vector<ObjectModel::BluetoothDevice> devices;
    // The address comes first in the list but is passed second to the device. Testing i + 1 leaves
    // out an unpaired last entry: five strings make two devices.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) devices.emplace_back(flat[i + 1], flat[i]);
    return devices;
}
