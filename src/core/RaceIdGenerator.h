// A fresh race id: a non-negative 32-bit integer from a new random source each call, so two
// phones (or two races) do not draw the same sequence.
#pragma once

#include <cstdint>

int32_t generateRaceId();
