/*
 * Functions of their arguments with no stored state: to get a ramp, the caller passes the last
 * result of NextSpeed back in as currentSpeed.
 */
#include "prototypes/CharacterCarSteps.h"

#include <algorithm>
#include <cmath>

namespace CharacterCarSteps {

float NextSpeed(float currentSpeed, float madeSpeed, float axis, const Limits& limits, float dt) {
    // Held back by a wall: take the speed the controller really made (a speed of 0 counts as forward).
    if (std::fabs(std::fabs(currentSpeed) - madeSpeed) > 0.5f) currentSpeed = std::copysign(madeSpeed, currentSpeed);
    if (axis > 0.0f) return std::min(currentSpeed + limits.accelleration * dt, limits.maxSpeed);
    if (axis < 0.0f) return std::max(currentSpeed - limits.accellerationBackwards * dt, -limits.maxSpeedBackwards);
    // Coasting stops at 0 and cannot cross into the other direction: 0.1 m/s at a dt of 0.02 would
    // lose 0.2 and becomes 0.
    const float magnitude = std::max(0.0f, std::fabs(currentSpeed) - limits.decelleration * dt);
    return std::copysign(magnitude, currentSpeed);
}

float TurnRadius(float speed, float maxSpeed, float steering, float radiusMin, float radiusMax, float radiusInfinite) {
    const float share = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
    float radius = radiusMin + (share < 0.15f ? 0.0f : share * (radiusMax - radiusMin));
    // With radii 5, 20 and 1000, half speed gives 12.5, and half steering then goes half way to
    // 1000: 506.25.
    radius += (1.0f - std::fabs(steering)) * (radiusInfinite - radius);
    return radius;
}

}  // namespace CharacterCarSteps
