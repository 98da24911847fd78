// Keyboard tilt easing.
#include "engine/input/KeyTilt.h"

#include <algorithm>

namespace engine {

float KeyTilt::update(float dtSeconds, bool left, bool right) {
    // Both keys together cancel out to level.
    const float target = left == right ? 0.0f : (right ? kFullTilt : -kFullTilt);
    // With dt 0.05 the step is 0.5 * 0.05 / 0.25 = 0.1, so five such updates go from level to full
    // tilt.
    const float step = kFullTilt * std::max(dtSeconds, 0.0f) / kLeanSeconds;
    if (value_ < target)
        value_ = std::min(value_ + step, target);
    else
        value_ = std::max(value_ - step, target);
    return value_;
}

}  // namespace engine
