// Scalar helpers, projections, normalisation thresholds and pose transforms.
#include "engine/math/Pose.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vectors.h"

#include "unit/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace engine::math {
namespace {

using mathtest::vecNear;

// Checks the small scalar and vector helpers and the pose that carries points and directions in
// and out of a local frame. Many rows sit where a plain formula breaks down: comparing with zero,
// the sign of zero, NaN, a zero normal and vectors too short to normalise. Those cases have fixed
// answers, such as 0 or the input unchanged. The pose test works a simple yaw by hand, then uses a
// tilted pose where going there and back must return the input.
TEST(Scalar, ApproximatelyIsRelativeWithSubnormalFloor) {
    struct Case { float a; float b; bool expected; };
    // The allowed gap grows with the values: near 1000 a gap of 0.0005 passes and 0.002 fails.
    // Next to 0 just a tiny floor is left, below 2e-44, so even 1e-7 is not approximately 0.
    const std::vector<Case> cases = {
        {1.0f, 1.0f + 1e-7f, true},    {1.0f, 1.001f, false},         {1000.0f, 1000.0005f, true},
        {1000.0f, 1000.002f, false},   {0.0f, 0.0f, true},            {0.0f, 1e-7f, false},  // FLT_EPSILON*8 would pass
        {-5.0f, -5.0f, true},          {1e-30f, 1.0000001e-30f, true}, {0.0f, 2e-44f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(Scalar, SignAndClamp01) {
    EXPECT_EQ(sign(0.0f), 1.0f);
    // Negative zero is not less than zero, so it counts as positive; reading the sign bit would
    // give -1.
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(3.5f), 1.0f);
    EXPECT_EQ(sign(-1e-30f), -1.0f);
    EXPECT_EQ(clamp01(-0.5f), 0.0f);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(clamp01(7.0f), 1.0f);
    EXPECT_EQ(clamp01(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ(radians(180.0f), kPi);
    EXPECT_FLOAT_EQ(degrees(kPi / 2.0f), 90.0f);
}

TEST(Vectors, ProjectionsTable) {
    struct Case { glm::vec3 v; glm::vec3 n; glm::vec3 onPlane; glm::vec3 along; };
    // The part along n is n * dot(v, n) / dot(n, n): for {0, 2, 0} that is 4 / 4 times n. The
    // plane part is what remains of v, so the two add up to v.
    const std::vector<Case> cases = {
        {{1, 2, 3}, {0, 2, 0}, {1, 0, 3}, {0, 2, 0}},     // normal need not be unit
        {{1, 2, 3}, {0, 0, 5}, {1, 2, 0}, {0, 0, 3}},
        {{1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}},
        {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}},     // zero normal: plane is untouched, projection is zero
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(projectOnPlane(c.v, c.n), c.onPlane, 1e-6f)) << glm::to_string(c.n);
        EXPECT_TRUE(vecNear(project(c.v, c.n), c.along, 1e-6f)) << glm::to_string(c.n);
    }
}

TEST(Vectors, NormalizedOrZeroThreshold) {
    struct Case { glm::vec3 v; glm::vec3 expected; };
    // Lengths 2e-5 and 1e-6 lie on either side of the cut-off below which a vector counts as zero.
    const std::vector<Case> cases = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, 2e-5f}, {0, 0, 1}}, {{0, 0, 1e-6f}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(vecNear(normalizedOrZero(c.v), c.expected, 1e-6f)) << glm::to_string(c.v);
    EXPECT_FLOAT_EQ(magnitude({3, 4, 12}), 13.0f);
    EXPECT_FLOAT_EQ(sqrMagnitude({3, 4, 12}), 169.0f);
    EXPECT_TRUE(vecNear(horizontal({3, 4, 12}), {3, 0, 12}, 0.0f));
}

TEST(Vectors, PoseTransformsRoundTrip) {
    const Pose pose{{1, 0, 0}, fromEuler(0, 90, 0)};
    // Points are rotated first and then moved: {0, 0, 2} turns to {2, 0, 0}, and the position adds
    // 1. Directions skip the move and keep their length.
    EXPECT_TRUE(vecNear(pose.transformPoint({0, 0, 2}), {3, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(pose.transformDirection({0, 0, 2}), {2, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(pose.forward(), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(pose.right(), {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(vecNear(pose.up(), {0, 1, 0}, 1e-6f));

    const Pose tilted{{-4, 2, 7}, fromEuler(30, 45, 60)};
    const glm::vec3 point{0.5f, -3, 8};
    // The inverse must take the position off before undoing the rotation; the other order gives a
    // different point for a pose with both.
    EXPECT_TRUE(vecNear(tilted.inverseTransformPoint(tilted.transformPoint(point)), point, 1e-5f));
    EXPECT_TRUE(vecNear(tilted.inverseTransformDirection(tilted.transformDirection(point)), point, 1e-5f));
    // Subtracting the position from itself is exactly zero before any rotation, so no tolerance is
    // needed.
    EXPECT_TRUE(vecNear(inverseTransformPoint(tilted.position, tilted.rotation, tilted.position), {0, 0, 0}, 0.0f));

    const Pose origin;
    EXPECT_EQ(origin, (Pose{{0, 0, 0}, kIdentity}));
}

}  // namespace
}  // namespace engine::math
