/*
 * Cleans a typed name and then judges its length, so that the check sees exactly the text that
 * would be stored.
 */
#include "frontend/UserNameRule.h"

#include <vector>

#include "engine/ui/Utf8.h"

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// Includes the zero-width U+200B and U+FEFF, so a name made only of invisible characters trims
// down to nothing.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}

}  // namespace

std::string UserNameRule::Clean(std::string_view text) {
    std::vector<char32_t> kept;
    for (char32_t c : engine::utf8::decode(text))
        if (!isControl(c)) kept.push_back(c);
    // If everything is white space, begin runs up to end and the result is empty.
    size_t begin = 0, end = kept.size();
    while (begin < end && isSpace(kept[begin])) ++begin;
    while (end > begin && isSpace(kept[end - 1])) --end;
    return engine::utf8::encode(std::vector<char32_t>(kept.begin() + static_cast<std::ptrdiff_t>(begin),
                                                      kept.begin() + static_cast<std::ptrdiff_t>(end)));
}

std::optional<std::string> UserNameRule::Accept(std::string_view text) {
    std::string name = Clean(text);
    const size_t length = engine::utf8::codePointCount(name);
    // Counts code points, not bytes: ten two-byte letters take 20 bytes and still pass.
    if (length == 0 || length > kMaxCodePoints) return std::nullopt;
    return name;
}
