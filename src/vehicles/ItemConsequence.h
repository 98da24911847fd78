// An item effect acting on a car. HIT_BY_ROCKET is declared only: a hit acts through the car's spin request.
#pragma once

#include <cstdint>

enum class ItemConsequence : int32_t { NONE = 0, BOOST_SPEED = 1, HIT_BY_ROCKET = 2 };
