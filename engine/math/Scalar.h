// Small scalar helpers: the sign of 0 is +1, and two floats are approximately equal when they
// differ by less than a relative tolerance; inline because gameplay code calls them every fixed step.
#pragma once

#include "engine/math/Constants.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

[[nodiscard]] inline float clamp01(float value) {
    // Written as comparisons so a NaN comes back as 0 rather than leaking into positions.
    if (!(value > 0.0f)) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

// +1 for zero and positive values, -1 otherwise.
[[nodiscard]] inline float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// True when a and b differ by less than a millionth of the larger magnitude; near zero the
// tolerance collapses to a few subnormals, so approximately(0, 1e-7) is false.
[[nodiscard]] inline bool approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, kEpsilon * 8.0f);
}

[[nodiscard]] inline float radians(float degrees) { return degrees * kDegToRad; }
[[nodiscard]] inline float degrees(float radians) { return radians * kRadToDeg; }

}  // namespace engine::math
