// Names of numbered scene elements ("Checkpoint_3", "StartPosition_0", "CameraRide_7"): exactly one
// '_' and a non-negative decimal integer after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The number after the single '_', or nothing when the name has not exactly one '_' or the rest
// is not a non-negative integer.
std::optional<int32_t> NumberAfterUnderscore(std::string_view name);
