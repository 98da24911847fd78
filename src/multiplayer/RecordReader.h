// Reads a message record's image field by field, the mirror of RecordWriter, and checks what it
// reads: floats must be finite, rotations not degenerate, enumerations within their values.
// Nothing is read outside the given bytes. The first problem is kept; a record with a problem is
// not to be used.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace MessageStructs {

class RecordReader {
public:
    explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::int32_t int32();
    std::int64_t int64();
    float float32(std::string_view field);
    bool flag() { return int32() != 0; }
    glm::vec3 vector3(std::string_view field);
    glm::quat rotation(std::string_view field);
    // The UTF-8 up to the first NUL of the 50-byte field, or the whole field when it has none;
    // broken UTF-8 and control characters do not come through.
    std::string text();
    // An int32 that must lie in [min, max]; outside, a problem and `min`.
    std::int32_t enumValue(std::string_view field, std::int32_t min, std::int32_t max);
    template <class E>
        requires std::is_enum_v<E>
    E enumeration(std::string_view field, E min, E max) {
        return static_cast<E>(enumValue(field, static_cast<std::int32_t>(min), static_cast<std::int32_t>(max)));
    }
    // A plain int32 that must lie in [min, max] (counts, lap numbers).
    std::int32_t int32In(std::string_view field, std::int32_t min, std::int32_t max) { return enumValue(field, min, max); }

    // The same reads into a record's fields, in the form a record's field list calls them.
    void int32(std::int32_t& out) { out = int32(); }
    void int64(std::int64_t& out) { out = int64(); }
    void float32(float& out, std::string_view field) { out = float32(field); }
    void flag(bool& out) { out = flag(); }
    void vector3(glm::vec3& out, std::string_view field) { out = vector3(field); }
    void rotation(glm::quat& out, std::string_view field) { out = rotation(field); }
    void text(std::string& out) { out = text(); }
    void enumValue(std::int32_t& out, std::string_view field, std::int32_t min, std::int32_t max) {
        out = enumValue(field, min, max);
    }
    void int32In(std::int32_t& out, std::string_view field, std::int32_t min, std::int32_t max) {
        out = int32In(field, min, max);
    }
    template <class E>
        requires std::is_enum_v<E>
    void enumeration(E& out, std::string_view field, E min, E max) {
        out = enumeration(field, min, max);
    }
    // A check across fields, made once they are read; a failed one is the record's problem.
    void require(bool holds, std::string_view problem) {
        if (!holds) fail(std::string(problem));
    }

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    void fail(std::string problem);

private:
    const std::uint8_t* take(std::size_t alignment, std::size_t length);
    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    std::string problem_;
};

}  // namespace MessageStructs
