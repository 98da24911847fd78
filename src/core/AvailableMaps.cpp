/*
 * Gives a track value its name and tells whether it has one, both by a bounds-checked index into
 * one table.
 */
#include "core/AvailableMaps.h"

#include <array>

namespace {
// The order must follow the enum's values: value 3 is looked up as entry 3, Port.
constexpr std::array<const char*, 8> kNames{"Hills",         "Desert",        "Map_004", "Port",
                                            "BrisasCircuit", "PellusCircuit", "KiDemo",  "NOT_SELECTED"};
}

std::string enumName(AvailableMaps map) {
    const auto index = static_cast<int32_t>(map);
    if (index >= 0 && index < static_cast<int32_t>(kNames.size())) return kNames[static_cast<std::size_t>(index)];
    return std::to_string(index);
}

bool isKnownEnumValue(AvailableMaps map) {
    const auto index = static_cast<int32_t>(map);
    return index >= 0 && index < static_cast<int32_t>(kNames.size());
}
