// Lerp, inverse lerp, move-towards and per-frame smoothing against hand-worked values.
#include "engine/math/Interpolation.h"

#include "unit/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine::math {
namespace {

using mathtest::vecNear;

// Checks blending between two values: clamped and unclamped lerp, the inverse, steps of limited
// size and smoothing scaled by frame time. Scalar cases run from tables, while vector and
// quaternion overloads are checked with single calls. Where a vector result is exact in float the
// tolerance is 0, so a blend must land on its end point and not merely near it. The smoothing
// tests build on each other, first the factor and then the blend that uses it.
TEST(Interpolation, ScalarLerpTable) {
    struct Case { float a; float b; float t; float clamped; float unclamped; };
    const std::vector<Case> cases = {
        {0, 10, 0.25f, 2.5f, 2.5f}, {0, 10, -1, 0, -10}, {0, 10, 2, 10, 20}, {5, -5, 0.5f, 0, 0}, {3, 3, 7, 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(lerpClamped(c.a, c.b, c.t), c.clamped) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(lerpUnclamped(c.a, c.b, c.t), c.unclamped) << c.a << " " << c.b << " " << c.t;
    }
}

TEST(Interpolation, VectorLerpClampsT) {
    const glm::vec3 a{0, 0, 0};
    const glm::vec3 b{2, 4, -6};
    EXPECT_TRUE(vecNear(lerp(a, b, 0.5f), {1, 2, -3}, 0.0f));
    // The form without a suffix clamps too: t = 3 gives b itself, not three times b.
    EXPECT_TRUE(vecNear(lerp(a, b, 3.0f), b, 0.0f));
    EXPECT_TRUE(vecNear(lerpClamped(a, b, -2.0f), a, 0.0f));
    EXPECT_TRUE(vecNear(lerpUnclamped(a, b, -1.0f), -b, 0.0f));
}

TEST(Interpolation, InverseLerpTable) {
    struct Case { float a; float b; float value; float expected; };
    // The result is (value - a) / (b - a) held to 0..1. A falling range works because both signs
    // cancel: (12 - 20) / (10 - 20) = 0.8.
    const std::vector<Case> cases = {
        {10, 20, 15, 0.5f}, {10, 20, 25, 1}, {10, 20, 5, 0}, {20, 10, 15, 0.5f}, {20, 10, 12, 0.8f},
        {10, 10, 10, 0},    // empty range: 0, not NaN
        {10, 10, 99, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(inverseLerp(c.a, c.b, c.value), c.expected) << c.a << " " << c.b << " " << c.value;
    }
}

TEST(Interpolation, MoveTowardsNeverOvershoots) {
    struct Case { float current; float target; float maxDelta; float expected; };
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, 10, 10, 10}, {-2, -8, 1.5f, -3.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current << " -> " << c.target;
    }
    // The step limits the length of the move, not each component: the distance is 5, so a step of
    // 2 covers 2/5 of {3, 4, 0}.
    EXPECT_TRUE(vecNear(moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 2.0f), {1.2f, 1.6f, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(moveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10.0f), {3, 4, 0}, 0.0f));
    EXPECT_TRUE(vecNear(moveTowards(glm::vec3(1), glm::vec3(1), 0.0f), glm::vec3(1), 0.0f));  // no 0/0
}

TEST(Interpolation, SmoothingFactorScalesWithFrameTimeAndClampsAtOne) {
    struct Case { float dtSeconds; float ratePer60th; float expected; };
    // The factor is dt * 60 * rate held to 0..1, so 0.02 * 60 * 0.1 = 0.12. Negative and NaN frame
    // times give 0, which leaves the smoothed value where it was.
    const std::vector<Case> cases = {
        {1.0f / 60.0f, 0.5f, 0.5f}, {1.0f / 120.0f, 0.5f, 0.25f}, {1.0f / 30.0f, 0.5f, 1.0f},
        {1.0f, 0.5f, 1.0f},         {0.0f, 0.5f, 0.0f},           {-0.1f, 0.5f, 0.0f},
        {0.02f, 0.1f, 0.12f},       {std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(smoothingFactor(c.dtSeconds, c.ratePer60th), c.expected, 1e-6f) << c.dtSeconds << " " << c.ratePer60th;
    }
}

TEST(Interpolation, SmoothTowardsBlendsByTheFactor) {
    // At exactly one 60th of a second the factor equals the rate, so a quarter of the way to 10 is
    // 2.5.
    EXPECT_FLOAT_EQ(smoothTowards(0.0f, 10.0f, 1.0f / 60.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(smoothTowards(0.0f, 10.0f, 1.0f, 0.25f), 10.0f);  // long frame lands, never overshoots
    EXPECT_TRUE(vecNear(smoothTowards(glm::vec3(0), glm::vec3(4, 0, -8), 1.0f / 60.0f, 0.5f), {2, 0, -4}, 1e-6f));
    // Rotations blend along the turn between them, so half of a 90 degree yaw is 45.
    EXPECT_TRUE(mathtest::sameRotation(smoothTowards(kIdentity, fromEuler(0, 90, 0), 1.0f / 60.0f, 0.5f),
                                       fromEuler(0, 45, 0)));
}

}  // namespace
}  // namespace engine::math
