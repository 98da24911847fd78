// Checked field-by-field reading of record images.
#include "multiplayer/RecordReader.h"

#include <bit>
#include <cmath>

#include "engine/link/Utf8.h"
#include "multiplayer/RecordWriter.h"

namespace MessageStructs {
namespace {

// Expects `length` readable bytes, at most 8. Each byte is widened before its shift, since
// shifting an int by 32 or more is undefined. Bytes 2C 01 00 00 give 300.
std::uint64_t getLittleEndian(const std::uint8_t* at, std::size_t length) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < length; ++i) value |= std::uint64_t{at[i]} << (8 * i);
    return value;
}

}  // namespace

void RecordReader::fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
}

const std::uint8_t* RecordReader::take(std::size_t alignment, std::size_t length) {
    // Rounds up to the next multiple of the alignment, skipping pad bytes: offset 12 with
    // alignment 8 becomes 16, while 16 stays 16.
    offset_ = (offset_ + alignment - 1) / alignment * alignment;
    if (offset_ + length > bytes_.size()) {
        fail("record ends before offset " + std::to_string(offset_ + length));
        // Jumping to the end makes later reads fail too; otherwise a shorter field could be filled
        // from the leftover bytes.
        offset_ = bytes_.size();
        return nullptr;
    }
    const std::uint8_t* at = bytes_.data() + offset_;
    offset_ += length;
    return at;
}

std::int32_t RecordReader::int32() {
    const auto* at = take(4, 4);
    // Going through uint32 keeps the bit pattern, so FF FF FF FF reads as -1.
    return at ? static_cast<std::int32_t>(static_cast<std::uint32_t>(getLittleEndian(at, 4))) : 0;
}

std::int64_t RecordReader::int64() {
    const auto* at = take(8, 8);
    return at ? static_cast<std::int64_t>(getLittleEndian(at, 8)) : 0;
}

float RecordReader::float32(std::string_view field) {
    const auto* at = take(4, 4);
    if (!at) return 0.0f;
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(getLittleEndian(at, 4)));
    if (!std::isfinite(value)) {
        fail(std::string(field) + " is not a finite number");
        return 0.0f;
    }
    return value;
}

glm::vec3 RecordReader::vector3(std::string_view field) {
    const float x = float32(field);
    const float y = float32(field);
    const float z = float32(field);
    return {x, y, z};
}

glm::quat RecordReader::rotation(std::string_view field) {
    const float x = float32(field);
    const float y = float32(field);
    const float z = float32(field);
    const float w = float32(field);
    // The image holds w last, but this constructor takes it first.
    const glm::quat q(w, x, y, z);
    // Compares the squared length, so anything shorter than 0.001 is refused. Longer values are
    // returned without being normalised, and after an earlier problem the check is skipped because
    // the record is already unusable.
    if (ok() && glm::dot(q, q) < 1e-6f) {
        fail(std::string(field) + " is not a rotation (zero length)");
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    return q;
}

std::string RecordReader::text() {
    // The whole field is consumed whatever the text's length, so the next field's place does not
    // depend on the text.
    const auto* at = take(1, kTextFieldBytes);
    if (!at) return {};
    std::size_t length = 0;
    while (length < kTextFieldBytes && at[length] != 0) ++length;
    return engine::link::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(at), length),
                                        kTextFieldBytes, true);
}

std::int32_t RecordReader::enumValue(std::string_view field, std::int32_t min, std::int32_t max) {
    const std::int32_t value = int32();
    // A missing value arrives here as 0; if that is out of range as well, fail still keeps the
    // earlier message about the record's end.
    if (value < min || value > max) {
        fail(std::string(field) + " = " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
             std::to_string(max));
        return min;
    }
    return value;
}

}  // namespace MessageStructs
