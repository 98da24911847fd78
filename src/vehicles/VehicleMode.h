// What a car's physics step does. Vehicle names it Vehicle::Mode.
#pragma once

#include <cstdint>

enum class VehicleMode : int32_t { STANDING = 0, RACING = 1, SLOW_DOWN_AFTER_FINISHING = 2, SWIMMING = 3 };
