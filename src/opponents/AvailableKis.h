// The opponent difficulty key. Saved records carry it as its integer value.
#pragma once

#include <cstdint>
#include <string>

enum class AvailableKis : int32_t {
    EASY = 0,
    MEDIUM = 1,
    HARD = 2,
    EXTREME = 3,
    IMPOSSIBLE = 4,
    NOT_SELECTED = 5,  // no level; it has no catalogue row
};

// The value's name ("HARD"); an unnamed value gives its number.
std::string enumName(AvailableKis ki);
// True for every named value, NOT_SELECTED included; the storage reader refuses the others.
bool isKnownEnumValue(AvailableKis ki);
