// Length-prefixed record framing for the link's byte streams.
#include "engine/link/RecordStream.h"

#include <fmt/format.h>

namespace engine::link {

// Writes integers in big-endian order and turns a byte stream back into whole records. The reader
// appends incoming bytes to one buffer and moves start_ past each record it hands out, so feed may
// be called with pieces of any size and next repeated until it returns nothing. A bad length sets
// error_, after which both feed and next do nothing. For example, 258 is written as 00 00 01 02.
void appendBigEndian32(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 24));
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t readBigEndian32(std::span<const std::uint8_t, 4> b) {
    // Each byte is widened to unsigned before the shift; as a plain int, a first byte of 0x80 or
    // more would be shifted into the sign bit.
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

void appendBigEndian64(Bytes& out, std::int64_t value) {
    const auto u = static_cast<std::uint64_t>(value);
    appendBigEndian32(out, static_cast<std::uint32_t>(u >> 32));
    appendBigEndian32(out, static_cast<std::uint32_t>(u));
}

std::int64_t readBigEndian64(std::span<const std::uint8_t, 8> b) {
    const std::uint64_t high = readBigEndian32(b.first<4>());
    const std::uint64_t low = readBigEndian32(b.last<4>());
    return static_cast<std::int64_t>((high << 32) | low);
}

void appendLengthPrefixed(Bytes& out, std::span<const std::uint8_t> record) {
    appendBigEndian32(out, static_cast<std::uint32_t>(record.size()));
    out.insert(out.end(), record.begin(), record.end());
}

void RecordStreamReader::feed(std::span<const std::uint8_t> bytes) {
    // Bytes arriving after a failure are discarded, so a dead stream takes up no more memory.
    if (failed()) return;
    // Compact once the consumed head dominates, so a long-lived stream does not grow forever.
    if (start_ > 4096 && start_ * 2 > buffer_.size()) {
        // With start_ at 5000 and 9000 bytes held, 5000 are dropped and 4000 moved down. More is
        // dropped than moved, which keeps the copying cheap.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

std::optional<Bytes> RecordStreamReader::next() {
    if (failed() || buffered() < 4) return std::nullopt;
    const std::uint32_t raw = readBigEndian32(std::span<const std::uint8_t, 4>(buffer_.data() + start_, 4));
    // Read as signed, a prefix with its top bit set turns negative and fails the range check
    // below.
    const auto length = static_cast<std::int32_t>(raw);
    if (length <= 0 || static_cast<std::size_t>(length) > maxRecordBytes_) {
        error_ = fmt::format("record length {} is outside 1..{}", length, maxRecordBytes_);
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    // start_ has not moved yet, so the same prefix is read again once more bytes have come in.
    if (buffered() < 4 + static_cast<std::size_t>(length)) return std::nullopt;
    const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_ + 4);
    // The record is a copy, so it outlives later compaction or clearing of the buffer.
    Bytes record(first, first + length);
    start_ += 4 + static_cast<std::size_t>(length);
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return record;
}

}  // namespace engine::link
