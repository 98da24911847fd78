/*
 * Solves the constant-deceleration formula for distance: from 20 to 10 m/s at 5 m/s^2 it gives 300
 * * 1.02 / 10 = 30.6 m.
 */
#include "prototypes/Tools.h"

#include <cmath>
#include <stdexcept>

float Tools::EstimateBrakingDistance(float startSpeed, float aimSpeed, float deceleration) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(deceleration > 0.0f) || !std::isfinite(deceleration))
        throw std::invalid_argument("braking distance needs a deceleration above 0");
    const float distance = (startSpeed * startSpeed - aimSpeed * aimSpeed) * 1.02f / (2.0f * deceleration);
    return distance > 0.0f ? distance : 0.0f;
}
