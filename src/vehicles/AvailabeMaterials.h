// The paint key (the name's spelling is the game's own). Saved records and messages carry it as
// its integer value.
#pragma once

#include <cstdint>
#include <string>

enum class AvailabeMaterials : int32_t {
    BLUE = 0,
    PINK = 1,
    GREEN_DARK = 2,
    RED = 3,
    YELLOW = 4,
    WHITE = 5,
    LIME = 6,
    BLACK = 7,
    SILVER = 8,
    GOLD = 9,
};

inline constexpr int kAvailabeMaterialsCount = 10;

// The value's name ("RED"); an unnamed value gives its number.
std::string enumName(AvailabeMaterials material);
bool isKnownEnumValue(AvailabeMaterials material);
