// The track key. Saved records and messages carry it as its integer value.
#pragma once

#include <cstdint>
#include <string>

enum class AvailableMaps : int32_t {
    Hills = 0,
    Desert = 1,
    Map_004 = 2,
    Port = 3,
    BrisasCircuit = 4,
    PellusCircuit = 5,
    KiDemo = 6,
    NOT_SELECTED = 7,  // no track; it has no catalogue row
};

// The value's name ("Hills"); an unnamed value gives its number, so failure messages stay readable.
std::string enumName(AvailableMaps map);
// True for every named value, NOT_SELECTED included; the storage reader refuses the others.
bool isKnownEnumValue(AvailableMaps map);
