/*
 * Turns car model keys into names and tells whether a number read from outside belongs to a model.
 */
#include "vehicles/AvailableVehicles.h"

#include <array>

namespace {
// Listed in the order of the enum values: index 3 is SmallBus. The array's size sets the limit for
// both functions below.
constexpr std::array<const char*, 9> kNames{"KI_Car",      "CompactRallyCar", "LuxuryLimousine",
                                            "SmallBus",    "Airplane",        "DesertBuggy",
                                            "SteampunkCar", "Forklift",       "LevitatingCar"};
}

std::string enumName(AvailableVehicles vehicle) {
    const auto index = static_cast<int32_t>(vehicle);
    if (index >= 0 && index < static_cast<int32_t>(kNames.size())) return kNames[static_cast<std::size_t>(index)];
    // An unnamed value such as 9 comes back as "9".
    return std::to_string(index);
}

bool isKnownEnumValue(AvailableVehicles vehicle) {
    const auto index = static_cast<int32_t>(vehicle);
    return index >= 0 && index < static_cast<int32_t>(kNames.size());
}
