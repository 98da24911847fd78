// A track's driving direction; saved records and messages carry it as its integer value.
#pragma once

enum class RaceDirection { NORMAL = 0, REVERSED = 1 };

// The storage reader refuses other values, so a hand-edited file cannot smuggle one in.
inline bool isKnownEnumValue(RaceDirection direction) {
    return direction == RaceDirection::NORMAL || direction == RaceDirection::REVERSED;
}
