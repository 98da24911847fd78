// Wrapping, shortest differences, yaw and vector angles against hand-worked values.
#include "engine/math/Angles.h"

#include "unit/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::math {
namespace {

// Checks the angle helpers, all in degrees: two wraps into one turn, the shortest signed turn, yaw
// to and from a direction, and angles between vectors. Most tests walk a table of hand-worked rows
// and stream the input into the failure message, so a broken row names itself. The rows sit mainly
// on edges such as half turns, whole turns and tiny, huge or zero vectors. An exact half turn is
// expected as 180, not -180, in the wrap, delta, yaw and signed-angle tables.
TEST(Angles, WrapAngle180KeepsHalfOpenRange) {
    struct Case { float in; float out; };
    // The range is above -180 up to and including 180, so -180 and 540 both land on 180, and 190 -
    // 360 gives -170. The -0.001 row must keep its digits: adding 360 and taking it away again
    // would round it by about one percent.
    const std::vector<Case> cases = {
        {0.0f, 0.0f},      {180.0f, 180.0f},   {-180.0f, 180.0f},  {190.0f, -170.0f}, {-190.0f, 170.0f},
        {360.0f, 0.0f},    {540.0f, 180.0f},   {-540.0f, 180.0f},  {179.5f, 179.5f},  {-179.5f, -179.5f},
        {720.25f, 0.25f},  {-360.0f, 0.0f},    {-0.001f, -0.001f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(wrapAngle180(c.in), c.out) << "input " << c.in;
}

TEST(Angles, WrapAngle360NeverReturns360) {
    struct Case { float in; float out; };
    // Floats near 360 are about 3e-5 apart, so -1e-9 + 360 rounds to exactly 360. That row must
    // come back as 0 to stay inside the half-open range.
    const std::vector<Case> cases = {
        {0.0f, 0.0f}, {360.0f, 0.0f}, {-90.0f, 270.0f}, {450.0f, 90.0f}, {-720.0f, 0.0f}, {-1e-9f, 0.0f},
    };
    for (const Case& c : cases) {
        const float wrapped = wrapAngle360(c.in);
        EXPECT_FLOAT_EQ(wrapped, c.out) << "input " << c.in;
        EXPECT_LT(wrapped, 360.0f);
    }
}

TEST(Angles, DeltaAngleIsShortestSignedTurn) {
    struct Case { float current; float target; float delta; };
    // The plain difference is wrapped: 350 to 10 is -340, plus 360 gives 20. Swapping the ends of
    // a half turn keeps the sign, so both 0 to 180 and 180 to 0 give 180.
    const std::vector<Case> cases = {
        {10.0f, 30.0f, 20.0f},  {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, -180.0f, 180.0f}, {180.0f, 0.0f, 180.0f}, {-720.0f, 45.0f, 45.0f}, {90.0f, -90.0f, 180.0f},
        {-170.0f, 170.0f, -20.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(deltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;
    }
}

TEST(Angles, YawMeasuresFromForwardTowardRight) {
    struct Case { glm::vec3 direction; float yaw; };
    // Height is ignored, so {1, 5, 1} has the yaw of {1, 0, 1}, 45 degrees. Straight up has no
    // horizontal part and counts as 0.
    const std::vector<Case> cases = {
        {{0, 0, 1}, 0.0f},   {{1, 0, 0}, 90.0f},  {{-1, 0, 0}, -90.0f}, {{0, 0, -1}, 180.0f},
        {{1, 5, 1}, 45.0f},  {{0, 1, 0}, 0.0f},   {{-2, 0, -2}, -135.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(yawOf(c.direction), c.yaw, 1e-4f) << glm::to_string(c.direction);
        // The vertical row is left out of the way back, since normalising its zero horizontal part
        // would give NaN.
        if (c.direction.x != 0.0f || c.direction.z != 0.0f) {
            EXPECT_TRUE(mathtest::vecNear(directionFromYaw(c.yaw),
                                          glm::normalize(glm::vec3(c.direction.x, 0, c.direction.z)), 1e-6f));
        }
    }
}

TEST(Angles, SignedAngleTable) {
    struct Case { glm::vec3 from; glm::vec3 to; glm::vec3 axis; float expected; };
    const glm::vec3 up{0, 1, 0};
    // The sign is that of the cross product measured along the axis: {1, 0, 0} x {0, 0, 1} is {0,
    // -1, 0}, which points against up, so the angle is -90.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 1}, up, -90.0f},           // right to forward is a left turn
        {{0, 0, 1}, {1, 0, 0}, up, 90.0f},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, -90.0f},    // axis flips the sign
        {{0, 0, 1}, {0, 0, -1}, up, 180.0f},          // zero cross product counts as positive
        {{0, 0, 3}, {0, 0, 7}, up, 0.0f},
        {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45.0f},
        {{1, 0, 0}, {1, 1, 0}, {0, 0, -1}, -45.0f},
        {{0, 0, 1}, {1, 0, 1}, up, 45.0f},            // unnormalised inputs
        {{1e-8f, 0, 0}, {0, 0, 1e-8f}, up, 0.0f},     // |from||to| = 1e-16, under the threshold
        {{1e-7f, 0, 0}, {0, 0, 1e-7f}, up, -90.0f},   // |from||to| = 1e-14, still measured
        {{0, 0, 0}, {1, 0, 0}, up, 0.0f},
        {{1e20f, 0, 0}, {0, 0, 1e20f}, up, -90.0f},   // squared lengths overflow a float
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(signedAngle(c.from, c.to, c.axis), c.expected, 1e-4f)
            << glm::to_string(c.from) << " -> " << glm::to_string(c.to) << " about " << glm::to_string(c.axis);
        // The unsigned angle must agree on the same rows, so both functions have to treat tiny,
        // zero and huge vectors alike.
        EXPECT_NEAR(angle(c.from, c.to), std::fabs(c.expected), 1e-4f);
    }
}

TEST(Angles, AngleOfParallelVectorsIsZeroNotNaN) {
    // Rounding pushes the cosine of these just past +-1; the clamp must keep acos defined.
    const std::vector<glm::vec3> vectors = {{0.1f, 0.2f, 0.3f}, {1.0f / 3.0f, 2.0f / 3.0f, 0.7f}, {1e10f, 3.0f, -7e9f}};
    for (const glm::vec3& v : vectors) {
        // EXPECT_NEAR also fails on NaN. The tolerance is tight for acos, which is steep here: a
        // cosine only 6e-8 short of 1 already reads as about 0.02 degrees.
        EXPECT_NEAR(angle(v, v * 3.0f), 0.0f, 1e-3f) << glm::to_string(v);
        EXPECT_NEAR(angle(v, -v), 180.0f, 1e-3f) << glm::to_string(v);
    }
}

}  // namespace
}  // namespace engine::math
