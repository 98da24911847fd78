// A track's driving direction; saved records and messages carry it as its integer value.
#pragma once

enum class RaceDirection { NORMAL = 0, REVERSED = 1 };
