// Builds expected record images by explicit offsets, independent of the record writer, so a
// golden test fails when a field lands anywhere but where the wire format puts it.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace multiplayer_test {

class GoldenImage {
public:
    explicit GoldenImage(std::size_t size) : bytes(size, 0) {}

    GoldenImage& i32(std::size_t at, std::int32_t v) { return put(at, static_cast<std::uint32_t>(v), 4); }
    GoldenImage& i64(std::size_t at, std::int64_t v) { return put(at, static_cast<std::uint64_t>(v), 8); }
    GoldenImage& f32(std::size_t at, float v) { return put(at, std::bit_cast<std::uint32_t>(v), 4); }
    GoldenImage& text(std::size_t at, const std::string& s) {
        std::memcpy(bytes.data() + at, s.data(), s.size());
        return *this;
    }

    std::vector<std::uint8_t> bytes;

private:
    GoldenImage& put(std::size_t at, std::uint64_t v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
};

}  // namespace multiplayer_test
