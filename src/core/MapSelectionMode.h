// How the test scenes' debug data picks a track.
#pragma once

#include <cstdint>

enum class MapSelectionMode : int32_t { RANDOM = 0, CHOOSE = 1 };
