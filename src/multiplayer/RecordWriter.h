// Writes a message record's image field by field: little-endian, each field at the next multiple
// of its alignment (8 for int64, 1 for texts, 4 for the rest), pad bytes zero, the image exactly
// the record's fixed size.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/link/LinkPlugin.h"

namespace MessageStructs {

inline constexpr std::size_t kTextFieldBytes = 50;
// A text keeps at most this many UTF-16 units, as the phones' texts count them.
inline constexpr std::size_t kTextMaxUnits = 49;

class RecordWriter {
public:
    explicit RecordWriter(std::size_t size) : bytes_(size, 0) {}

    void int32(std::int32_t value);
    void int64(std::int64_t value);
    void float32(float value);
    void flag(bool value) { int32(value ? 1 : 0); }
    void vector3(const glm::vec3& value);
    void rotation(const glm::quat& value);  // x, y, z, w
    void text(std::string_view utf8);
    template <class E>
        requires std::is_enum_v<E>
    void enumeration(E value) {
        int32(static_cast<std::int32_t>(value));
    }

    // The reader's form of each field (a name for its problem, a range, a check): a record lists
    // its fields once and both directions walk that list. What is written is not checked.
    void float32(float value, std::string_view) { float32(value); }
    void vector3(const glm::vec3& value, std::string_view) { vector3(value); }
    void rotation(const glm::quat& value, std::string_view) { rotation(value); }
    void enumValue(std::int32_t value, std::string_view, std::int32_t, std::int32_t) { int32(value); }
    void int32In(std::int32_t value, std::string_view, std::int32_t, std::int32_t) { int32(value); }
    template <class E>
        requires std::is_enum_v<E>
    void enumeration(E value, std::string_view, E, E) {
        enumeration(value);
    }
    void require(bool, std::string_view) {}

    std::size_t offset() const { return offset_; }
    engine::link::Bytes take() { return std::move(bytes_); }

private:
    std::uint8_t* reserve(std::size_t alignment, std::size_t length);
    engine::link::Bytes bytes_;
    std::size_t offset_ = 0;
};

// The text as a field holds it: at most 49 UTF-16 units and 49 UTF-8 bytes, cut between code
// points, broken UTF-8 replaced. What a receiver reads back from a field written with `text`.
std::string fitTextField(std::string_view utf8);

}  // namespace MessageStructs
