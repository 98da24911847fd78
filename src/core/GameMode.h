// Versus race or tournament; saved records carry it as its integer value.
#pragma once

#include <cstdint>

enum class GameMode : int32_t { TOURNAMENT = 0, VERSUS = 1 };

inline bool isKnownEnumValue(GameMode mode) { return mode == GameMode::TOURNAMENT || mode == GameMode::VERSUS; }
