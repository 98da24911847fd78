// UTF-8 decoding and editing by whole code points.
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// Requires pos to be inside the text, as the first byte is read unchecked. Every path advances pos
// by at least one, which is what ends the loops in decode, codePointCount and truncate.
char32_t next(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length and its low bits start the value; minimum is the
    // smallest value that needs that length. For C3 A9, the 3 from C3 is shifted by six and joined
    // with 0x29, giving U+00E9.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte, or a lead byte of F8 and above.
        ++pos;
        return kReplacement;
    }
    if (pos + static_cast<size_t>(length) > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + static_cast<size_t>(i));
        // Only the lead byte is consumed, so a valid character after it survives: C3 41 decodes to
        // U+FFFD and then 'A'.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms are caught by the minimum: C0 80 decodes to 0, which is below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(length);
    return cp;
}

std::vector<char32_t> decode(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(next(text, pos));
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    // Substituting first means that every input value yields well-formed output.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t cp : codePoints) out += encode(cp);
    return out;
}

size_t codePointCount(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) next(text, pos);
    return n;
}

std::string sanitise(std::string_view text) { return encode(decode(text)); }

std::string truncate(std::string_view text, size_t maxCodePoints) {
    size_t pos = 0;
    // Each malformed byte counts as one code point here and becomes one U+FFFD in sanitise, so the
    // limit holds in code points, although the result can have more bytes than the slice.
    for (size_t n = 0; n < maxCodePoints && pos < text.size(); ++n) next(text, pos);
    return sanitise(text.substr(0, pos));
}

// Drops one code point, not one visible character: a letter followed by a combining accent loses
// only the accent.
std::string dropLast(std::string_view text) {
    auto cps = decode(text);
    if (!cps.empty()) cps.pop_back();
    return encode(cps);
}

}  // namespace engine::utf8
