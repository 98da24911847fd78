/*
 * Turns paint keys into names and checks whether a raw value has one.
 */
#include "vehicles/AvailabeMaterials.h"

#include <array>

namespace {
// The position is the enum value, so RED, 3, must stay fourth.
constexpr std::array<const char*, kAvailabeMaterialsCount> kNames{"BLUE",  "PINK", "GREEN_DARK", "RED",    "YELLOW",
                                                                  "WHITE", "LIME", "BLACK",      "SILVER", "GOLD"};
}

std::string enumName(AvailabeMaterials material) {
    const auto index = static_cast<int32_t>(material);
    // Testing both ends also covers negative values: 12 gives "12", -1 gives "-1".
    if (index >= 0 && index < kAvailabeMaterialsCount) return kNames[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

bool isKnownEnumValue(AvailabeMaterials material) {
    const auto index = static_cast<int32_t>(material);
    return index >= 0 && index < kAvailabeMaterialsCount;
}
