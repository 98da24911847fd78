// Field-by-field little-endian record images.
#include "multiplayer/RecordWriter.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/link/Utf8.h"

namespace MessageStructs {
namespace {

void putLittleEndian(std::uint8_t* at, std::uint64_t value, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// Skipped pad bytes need no writing because the constructor zeroed the image: an int64 after a
// single int32 starts at 8, and bytes 4 to 7 stay 0.
std::uint8_t* RecordWriter::reserve(std::size_t alignment, std::size_t length) {
    offset_ = (offset_ + alignment - 1) / alignment * alignment;
    // An overrun means that a record's Size and its field list disagree, a programming error
    // rather than bad data, hence the exception.
    if (offset_ + length > bytes_.size())
        throw std::logic_error("record field at offset " + std::to_string(offset_) + " overruns the record size");
    std::uint8_t* at = bytes_.data() + offset_;
    offset_ += length;
    return at;
}

void RecordWriter::int32(std::int32_t value) { putLittleEndian(reserve(4, 4), static_cast<std::uint32_t>(value), 4); }
void RecordWriter::int64(std::int64_t value) { putLittleEndian(reserve(8, 8), static_cast<std::uint64_t>(value), 8); }
void RecordWriter::float32(float value) { putLittleEndian(reserve(4, 4), std::bit_cast<std::uint32_t>(value), 4); }

void RecordWriter::vector3(const glm::vec3& v) {
    float32(v.x);
    float32(v.y);
    float32(v.z);
}

// The order must match RecordReader::rotation, which reads w last.
void RecordWriter::rotation(const glm::quat& q) {
    float32(q.x);
    float32(q.y);
    float32(q.z);
    float32(q.w);
}

void RecordWriter::text(std::string_view utf8) {
    std::uint8_t* at = reserve(1, kTextFieldBytes);
    // Fitting leaves at most 49 bytes, so the copy cannot fill the field and its last byte remains
    // the terminator.
    const std::string fitted = fitTextField(utf8);
    std::memcpy(at, fitted.data(), fitted.size());  // the rest of the field stays zero: the NUL
}

std::string fitTextField(std::string_view text) {
    using namespace engine::link;
    std::string out;
    std::size_t units = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = utf8::decode(text, pos);
        if (c == 0) break;  // the field's terminator would end it there anyway
        // Code points from 0x10000 up need a surrogate pair in UTF-16 and count as two units.
        units += c >= 0x10000 ? 2 : 1;
        // Tested before encoding, so a code point is kept whole or not at all. For two-byte
        // letters the byte limit decides: 24 take 48 bytes, and a 25th would make 50.
        if (units > kTextMaxUnits || out.size() + utf8::encodedLength(c) > kTextFieldBytes - 1) break;
        utf8::encode(c, out);
    }
    return out;
}

}  // namespace MessageStructs
