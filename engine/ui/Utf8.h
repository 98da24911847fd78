// UTF-8 helpers for text widgets: decoding to code points (invalid bytes become U+FFFD, so a
// broken string never breaks layout), counting, cutting and dropping whole code points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos` and moves `pos` past it; malformed or overlong sequences,
// surrogates and values past U+10FFFF yield U+FFFD and consume one byte.
char32_t next(std::string_view text, size_t& pos);
std::vector<char32_t> decode(std::string_view text);
std::string encode(char32_t codePoint);
std::string encode(const std::vector<char32_t>& codePoints);

size_t codePointCount(std::string_view text);
// Well-formed text keeps its bytes; malformed sequences are replaced by U+FFFD.
std::string sanitise(std::string_view text);
// The first `maxCodePoints` code points.
std::string truncate(std::string_view text, size_t maxCodePoints);
// Text without its last code point (empty stays empty).
std::string dropLast(std::string_view text);

}  // namespace engine::utf8
