// What a pick-up box offers and what a participant holds.
#pragma once

#include <cstdint>

enum class ItemType : int32_t { NONE = 0, RANDOM = 1, BOOST_SPEED = 2, SHOOT_FOLLOW_ROCKET = 3 };
