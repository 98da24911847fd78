// Turning records into messages and received data back into records: the record image, the key
// byte, the split of the plug-in's length-prefixed stream, and the device list layout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/link/LinkPlugin.h"
#include "multiplayer/BluetoothDevice.h"
#include "multiplayer/BluetoothMessage.h"
#include "multiplayer/ConnectivityExceptions.h"

class MessageProcessingUtils {
public:
    using Bytes = engine::link::Bytes;

    // The largest record a split hands on; a length above it cannot be one of the game's.
    static constexpr std::size_t kMaxRecordBytes = 4096;

    template <MessageStructs::MessageRecord T>
    static Bytes ConvertStructToByteArray(const T& record) {
        MessageStructs::RecordWriter writer(T::Size);
        T::fields(record, writer);
        return writer.take();
    }

    static Bytes AppendKey(std::uint8_t key, std::span<const std::uint8_t> bytes);

    // The record read from the first T::Size bytes (longer input is read only that far). Throws
    // MessageFormatError for shorter input or a value that fails its check.
    template <MessageStructs::MessageRecord T>
    static T ConvertByteArrayToStruct(std::span<const std::uint8_t> bytes) {
        std::string problem;
        auto record = TryConvertByteArrayToStruct<T>(bytes, problem);
        if (!record) throw ConnectivityExceptions::MessageFormatError(problem);
        return *record;
    }

    // As ConvertByteArrayToStruct, but nothing (and `problem` set) instead of throwing.
    template <MessageStructs::MessageRecord T>
    static std::optional<T> TryConvertByteArrayToStruct(std::span<const std::uint8_t> bytes, std::string& problem) {
        if (bytes.size() < T::Size) {
            problem = "record has " + std::to_string(bytes.size()) + " bytes, needs " + std::to_string(T::Size);
            return std::nullopt;
        }
        MessageStructs::RecordReader reader(bytes.first(T::Size));
        T record;
        T::fields(record, reader);
        if (!reader.ok()) {
            problem = reader.problem();
            return std::nullopt;
        }
        return record;
    }

    // The messages of a fetched stream. Nothing outside `bytes` is read: a zero length is skipped,
    // a length above kMaxRecordBytes is skipped over when its bytes are all there, and a negative
    // length or one running past the end ends the split (nothing after it can be framed); each
    // with an error logged.
    static std::vector<Bytes> SplitByteArrayUsingLengthHeader(std::span<const std::uint8_t> bytes);

    // The int32 in 4 big-endian bytes; any other length throws std::invalid_argument.
    static std::int32_t GetIntFromByteArray(std::span<const std::uint8_t> bytes);
    // Byte 0 of a message; an empty message throws std::invalid_argument.
    static std::uint8_t GetKeyFromMessage(std::span<const std::uint8_t> message);
    static Bytes SplitKeyFromMessage(std::span<const std::uint8_t> message);

    // [mac0, name0, mac1, name1, ...] to devices in that order; an odd last entry is dropped.
    static std::vector<ObjectModel::BluetoothDevice> ConvertDevicesFromStringToDic(const std::vector<std::string>& flat);
};
