// The car model key. Saved records and messages carry it as its integer value.
#pragma once

#include <cstdint>
#include <string>

enum class AvailableVehicles : int32_t {
    KI_Car = 0,
    CompactRallyCar = 1,
    LuxuryLimousine = 2,
    SmallBus = 3,
    Airplane = 4,
    DesertBuggy = 5,
    SteampunkCar = 6,
    Forklift = 7,
    LevitatingCar = 8,
};

// The value's name ("CompactRallyCar"); an unnamed value gives its number.
std::string enumName(AvailableVehicles vehicle);
bool isKnownEnumValue(AvailableVehicles vehicle);
