// UTF-8 for text that arrives from a peer: decoding that never reads past the end and turns
// broken sequences into U+FFFD, and cutting to a byte budget at a code-point boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::link::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at `pos`, advancing `pos` past it. A malformed, overlong, surrogate or
// truncated sequence yields kReplacement and advances by one byte. `pos` must be below text.size().
char32_t decode(std::string_view text, std::size_t& pos);
void encode(char32_t codePoint, std::string& out);
std::size_t encodedLength(char32_t codePoint);

// Valid UTF-8 of at most `maxBytes` bytes: broken sequences replaced, control characters dropped
// when `dropControls`, and the text cut before the first code point that would not fit whole.
std::string sanitize(std::string_view text, std::size_t maxBytes, bool dropControls);

}  // namespace engine::link::utf8
