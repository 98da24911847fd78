// Key names for logs and scripted input.
#include "engine/input/Key.h"

#include <array>

namespace engine {
namespace {

// The order must match enum Key, since both conversions use the position as the key's value. A
// missing name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Left", "Right", "Up", "Down", "Space",
    "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

}  // namespace

std::string_view keyName(Key key) {
    const auto index = static_cast<size_t>(key);
    // Key::Count and values beyond it give "?".
    return index < kNames.size() ? kNames[index] : std::string_view("?");
}

std::optional<Key> keyFromName(std::string_view name) {
    // Matches exactly, including case: "Left" is found, "left" is not, and digits are "0", not
    // "Num0".
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
