/*
 * Gives a difficulty key its name and tells whether it has one; both functions range-check against
 * one table, whose order must match the enumerator values 0 to 5.
 */
#include "opponents/AvailableKis.h"

#include <array>

namespace {
constexpr std::array<const char*, 6> kNames{"EASY", "MEDIUM", "HARD", "EXTREME", "IMPOSSIBLE", "NOT_SELECTED"};
}

std::string enumName(AvailableKis ki) {
    const auto index = static_cast<int32_t>(ki);
    if (index >= 0 && index < static_cast<int32_t>(kNames.size())) return kNames[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

bool isKnownEnumValue(AvailableKis ki) {
    const auto index = static_cast<int32_t>(ki);
    return index >= 0 && index < static_cast<int32_t>(kNames.size());
}
