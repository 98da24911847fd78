// Why the supervisor put an opponent back on the track.
#pragma once

#include <cstdint>
#include <string>

enum class RespawnReason : int32_t { FELL_OF_MAP = 0, TOO_SLOW = 1, TOO_LONG_TOO_REACH_CHECKPOINT = 2 };

// The value's name ("TOO_SLOW"); an unnamed value gives its number.
inline std::string enumName(RespawnReason reason) {
    switch (reason) {
        case RespawnReason::FELL_OF_MAP: return "FELL_OF_MAP";
        case RespawnReason::TOO_SLOW: return "TOO_SLOW";
        case RespawnReason::TOO_LONG_TOO_REACH_CHECKPOINT: return "TOO_LONG_TOO_REACH_CHECKPOINT";
    }
    return std::to_string(static_cast<int32_t>(reason));
}
