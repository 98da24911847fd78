/*
 * Rates how strongly a detected border or opponent is to be avoided, from 0 for no concern to 1
 * for the strongest; an opponent at the side that is pulling ahead can give as little as -0.3. The
 * functions keep no state. The side rating reuses the border formula, so a change there alters
 * both.
 */
#include "prototypes/SensorAversionCalculator.h"

#include <cmath>

#include "engine/math/Scalar.h"
#include "prototypes/DEPRECATEDVehicle.h"

using engine::math::clamp01;

namespace {

// Closing in: how much of the car's own speed the gap eats, over q (v squared, or a floor).
float closingTerm(float v, float dv, float floorSpeed) {
    const float q = std::fabs(v) > floorSpeed ? v * v : 0.1f;
    // With v = 20 and dv = -5 this is (400 - 225) / 400 = 0.44; head-on at dv = -20 it is 1, and a
    // gap widening at dv = 5 gives -0.56.
    return (v * v - (dv + v) * (dv + v)) / q;
}

}  // namespace

float SensorAversionCalculator::CalculateAversion_Radar_TrackBorders(const KIResult& r, float v) {
    if (!r.hit) return 0.0f;
    const float d = r.distance;
    const float a = clamp01((closingTerm(v, r.velocityDifference, 0.1f) + 0.8f) * 0.5f);
    const float b = clamp01((100.0f - d) / 100.0f);
    // A border at 0 m reads as the closest there is.
    const float near = d > 0.0f ? clamp01(0.5f / d) : 1.0f;
    // Head-on at 20 m/s and 50 m away: 0.9 * 0.5 + 0.01 = 0.46.
    return clamp01(a * b + near);
}

SensorAversionCalculator::KIOpponentAversion SensorAversionCalculator::CalcAversion_Opponent_InFront(
    const KIOpponentDetectionResult& r, float v, const DEPRECATEDVehicle& vehicle) {
    const float W = vehicle.Width();
    KIOpponentAversion out{r.positionDifference, 0.0f, W};
    const float z = r.positionDifference.z, x = r.positionDifference.x;
    if (!(r.velocityDifference < 0.1f && z > 2.0f && r.distanceDecreasing)) return out;
    // The danger zone widens with distance: for W = 2 it reaches 3.3 to each side at z = 10.
    const float zone = std::fabs(z - 2.0f) * 0.125f + W * 1.1f + 0.1f;
    const float gap = std::fabs(x) - zone;
    if (gap >= 0.0f) return out;
    out.risikoGebietBreite = zone;
    const float d = r.distance;
    // Returning here also keeps e at about 0.6 or more, so the divisions by it stay well defined.
    if (d - 3.0f < 0.1f) {
        out.aversion = 1.0f;
        return out;
    }
    const float closing = clamp01(closingTerm(v, r.velocityDifference, 0.3f) + 0.1f);
    const float e = d - 2.5f;
    const float f = clamp01(2.0f / e), g = clamp01(0.5f / e), h = clamp01(-gap / zone + 0.2f);
    out.aversion = clamp01(1.2f * g + 1.3f * closing * f * h);
    return out;
}

SensorAversionCalculator::KIOpponentAversion SensorAversionCalculator::CalcAversionOpponentAtSideOfMe(
    const KIOpponentDetectionResult& r, float v, const DEPRECATEDVehicle&) {
    KIOpponentAversion out{r.positionDifference, 0.0f, 0.0f};
    const float z = r.positionDifference.z;
    if (!(z > -5.0f && z < 8.0f)) return out;
    KIResult seen = r;
    // Forced on, because the border formula returns 0 without a hit.
    seen.hit = true;
    const float a = CalculateAversion_Radar_TrackBorders(seen, v);
    out.aversion = r.velocityDifference > 0.1f ? -0.3f * a : a;
    return out;
}

float SensorAversionCalculator::CalcAversion(const KIRaycastResult& r, float clipDistance, float clipSpeed) {
    if (!r.hit || clipDistance == 0.0f || clipSpeed == 0.0f) return 0.0f;
    // Half the distance term applies even without closing in. A distance of 25 with a clip of 100,
    // closing at 10 with a clip of 20, gives 0.75 * 1 = 0.75.
    return clamp01(clamp01((clipDistance - r.distance) / clipDistance) * (clamp01(r.velocityDifference / -clipSpeed) + 0.5f));
}
