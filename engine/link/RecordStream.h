// Length-prefixed record streams: each record travels as a 4-byte big-endian length and its bytes.
// The reader takes a byte stream in arbitrary pieces (as TCP delivers it) and hands back whole
// records; a length the stream cannot be trusted with (zero, negative, above the limit) stops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/link/LinkPlugin.h"

namespace engine::link {

void appendBigEndian32(Bytes& out, std::uint32_t value);
std::uint32_t readBigEndian32(std::span<const std::uint8_t, 4> bytes);
void appendBigEndian64(Bytes& out, std::int64_t value);
std::int64_t readBigEndian64(std::span<const std::uint8_t, 8> bytes);

// Appends the 4-byte big-endian length of `record` and the record itself.
void appendLengthPrefixed(Bytes& out, std::span<const std::uint8_t> record);

class RecordStreamReader {
public:
    explicit RecordStreamReader(std::size_t maxRecordBytes) : maxRecordBytes_(maxRecordBytes) {}

    void feed(std::span<const std::uint8_t> bytes);
    // The next whole record, or nothing when more bytes are needed or the stream has failed.
    std::optional<Bytes> next();
    // Once a bad length is seen nothing after it can be framed again: the stream is dead.
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    std::size_t maxRecordBytes_;
    Bytes buffer_;
    std::size_t start_ = 0;
    std::string error_;
};

}  // namespace engine::link
