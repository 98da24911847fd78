// Euler order, Euler decomposition, look rotations, rotate-towards and slerp against
// hand-worked rotations of the world axes.
#include "engine/math/Rotation.h"

#include "unit/engine/math/MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::math {
namespace {

using mathtest::sameRotation;
using mathtest::vecNear;

// Checks the quaternion helpers by what they do to the world axes, with +z forward, +x right and
// +y up. Rotations are compared through sameRotation, so q and -q count as equal. Many expected
// values further down are built with fromEuler, which is why its own table compares with plain
// vectors: a mistake there would spread into the other tests. toEuler is then checked both for its
// angles and for the rotation those angles rebuild.
TEST(Rotation, FromEulerAppliesZThenXThenY) {
    // Each two-axis case gives a different answer in any other order, so the table pins the order.
    struct Case { glm::vec3 euler; glm::vec3 local; glm::vec3 world; };
    // For {90, 90, 0} on kRight, the x turn leaves +x alone and the y turn takes it to -z. With y
    // first, the x turn would then carry -z on to +y.
    const std::vector<Case> cases = {
        {{0, 90, 0}, kForward, {1, 0, 0}},
        {{90, 0, 0}, kForward, {0, -1, 0}},
        {{0, 0, 90}, kRight, {0, 1, 0}},
        {{0, 180, 0}, kForward, {0, 0, -1}},
        {{-90, 0, 0}, kForward, {0, 1, 0}},
        {{90, 90, 0}, kRight, {0, 0, -1}},
        {{90, 90, 0}, kForward, {0, -1, 0}},
        {{0, 90, 90}, kRight, {0, 1, 0}},
        {{90, 0, 90}, kRight, {0, 0, 1}},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(vecNear(fromEuler(c.euler) * c.local, c.world, 1e-6f)) << "euler " << glm::to_string(c.euler);
    }
}

TEST(Rotation, ToEulerTable) {
    struct Case { glm::vec3 in; glm::vec3 out; };
    // Results are brought into 0 up to but not including 360, so -30 becomes 330. A pitch of 120
    // comes back as 180 - 120 = 60 with y and z each turned by 180. At a vertical pitch z is set
    // to 0 and y takes the whole remaining turn: 30 - 20 = 10 at +90, and 30 + 20 = 50 at -90.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 400, 0}, {0, 40, 0}},
        {{10, 200, 350}, {10, 200, 350}},
        {{120, 0, 0}, {60, 180, 180}},    // pitch past vertical comes back as a flipped pose
        {{89.5f, 20, 30}, {89.5f, 20, 30}},
        {{-89.5f, 20, 30}, {270.5f, 20, 30}},
        {{90, 30, 0}, {90, 30, 0}},        // gimbal: the vertical turn goes into y
        {{90, 30, 20}, {90, 10, 0}},       // at +90 only y - z is defined
        {{-90, 30, 20}, {270, 50, 0}},     // at -90 only y + z is defined
        {{270, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        const glm::quat q = fromEuler(c.in);
        const glm::vec3 euler = toEuler(q);
        EXPECT_TRUE(vecNear(euler, c.out, 2e-3f)) << "from " << glm::to_string(c.in);
        // Several angle triples can describe one pose, so the rebuilt rotation is checked besides
        // the angles themselves.
        EXPECT_TRUE(sameRotation(fromEuler(euler), q)) << "from " << glm::to_string(c.in);
        for (int i = 0; i < 3; ++i) {
            // The tolerance above would let -0.001 pass for 0; the range check does not.
            EXPECT_GE(euler[i], 0.0f);
            EXPECT_LT(euler[i], 360.0f);
        }
    }
}

TEST(Rotation, ToEulerRoundTripsRotationsNearGimbal) {
    // Whatever angles come back must rebuild the same rotation, on both sides of the switch.
    for (float pitch : {89.9f, 89.99f, 89.999f, 90.0f, -89.9f, -89.99f, -89.999f, -90.0f}) {
        for (float roll : {0.0f, 25.0f, -140.0f}) {
            const glm::quat q = fromEuler(pitch, 70.0f, roll);
            // The angles are not compared, because near vertical y and z turn about almost the
            // same axis and quite different pairs give nearly the same pose. A tolerance of 1e-6
            // on the dot product allows about 0.16 degrees between the two rotations.
            EXPECT_TRUE(sameRotation(fromEuler(toEuler(q)), q, 1e-6f)) << pitch << " " << roll;
        }
    }
}

TEST(Rotation, ToEulerOfUnnormalisedOrZeroQuaternion) {
    // Scaling a quaternion must not change its angles, and the zero quaternion reads as no
    // rotation instead of NaN.
    EXPECT_TRUE(vecNear(toEuler(fromEuler(30, 45, 60) * 2.0f), {30, 45, 60}, 2e-3f));
    EXPECT_TRUE(vecNear(toEuler(glm::quat(0, 0, 0, 0)), {0, 0, 0}, 0.0f));
}

TEST(Rotation, LookRotationTable) {
    struct Case { glm::vec3 forward; glm::vec3 up; glm::quat expected; };
    // Positive pitch turns forward downwards, so looking 45 degrees up along {1, 1, 0} is a pitch
    // of 360 - 45 = 315 after the yaw of 90. A forward of length 1e-7 counts as having no
    // direction, like the zero vector, and gives the identity.
    const std::vector<Case> cases = {
        {{1, 0, 0}, kUp, fromEuler(0, 90, 0)},
        {{0, 0, 5}, kUp, kIdentity},
        {{0, 0, -1}, kUp, fromEuler(0, 180, 0)},
        {{1, 1, 0}, kUp, fromEuler(315, 90, 0)},
        {{0, 0, 1}, {1, 0, 0}, fromEuler(0, 0, 270)},   // rolled so +y points right
        {{0, 0, 1}, {0, 1, 1}, kIdentity},               // up need not be perpendicular
        {{0, 0, 0}, kUp, kIdentity},
        {{1e-7f, 0, 0}, kUp, kIdentity},
        {{0, 1, 0}, kUp, fromEuler(270, 0, 0)},          // parallel to up: pitch up
        {{0, -1, 0}, kUp, fromEuler(90, 0, 0)},
        {{0, 0, 1}, {0, 0, 1}, kIdentity},
        {{1, 0, 0}, {0, 0, 0}, fromEuler(0, 90, 0)},    // no up: shortest turn onto forward
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameRotation(lookRotation(c.forward, c.up), c.expected))
            << glm::to_string(c.forward) << " up " << glm::to_string(c.up);
    }
}

TEST(Rotation, LookRotationAimsForwardAndKeepsUpOnTheUpSide) {
    // The last two directions are nearly straight back and nearly straight up, close to where a
    // special case for opposite or parallel vectors could take over.
    const std::vector<glm::vec3> forwards = {{0.3f, -0.2f, 0.9f}, {-5, 1, -2}, {0, 1e-3f, -1}, {1e-4f, 1, 0}};
    for (const glm::vec3& f : forwards) {
        const glm::quat q = lookRotation(f);
        EXPECT_TRUE(vecNear(q * kForward, glm::normalize(f), 1e-5f)) << glm::to_string(f);
        EXPECT_NEAR((q * kRight).y, 0.0f, 1e-5f) << "no roll for " << glm::to_string(f);
        // A level right axis alone would also accept a pose hanging upside down.
        EXPECT_GE((q * kUp).y, 0.0f);
    }
}

TEST(Rotation, FromToRotationOppositeDirectionsTurnAboutVertical) {
    // Opposite vectors have a zero cross product, so the turn axis has to be chosen. A horizontal
    // pair turns about the vertical.
    EXPECT_TRUE(sameRotation(fromToRotation(kForward, -kForward), fromEuler(0, 180, 0)));
    // The vertical cannot serve as the axis here, and any horizontal one would do, so only the
    // place where up lands is checked.
    EXPECT_TRUE(vecNear(fromToRotation(kUp, -kUp) * kUp, -kUp, 1e-6f));
    EXPECT_TRUE(vecNear(fromToRotation({1, 2, 3}, {-2, 0, 1}) * glm::normalize(glm::vec3(1, 2, 3)),
                        glm::normalize(glm::vec3(-2, 0, 1)), 1e-6f));
}

TEST(Rotation, AngleBetweenRotationsIgnoresDoubleCover) {
    const glm::quat yaw90 = fromEuler(0, 90, 0);
    EXPECT_NEAR(angle(kIdentity, yaw90), 90.0f, 1e-3f);
    // The dot product with -yaw90 is negative. Taken as it stands it would give 2 * 135 = 270
    // degrees instead of 90.
    EXPECT_NEAR(angle(kIdentity, -yaw90), 90.0f, 1e-3f);
    // The tolerance is 0: two signs of one rotation must give exactly 0, with no rounding left
    // over from acos.
    EXPECT_NEAR(angle(yaw90, -yaw90), 0.0f, 0.0f);
    EXPECT_NEAR(angle(kIdentity, fromEuler(0, 0, 180)), 180.0f, 1e-3f);
}

TEST(Rotation, RotateTowardsStepsAndStopsAtTarget) {
    struct Case { glm::quat from; glm::quat to; float maxDegrees; glm::quat expected; };
    const glm::quat yaw90 = fromEuler(0, 90, 0);
    // The negated target has to be flipped before stepping, or the turn would go the long way.
    // From -170 to 170 is only 20 degrees across the back, so a step of 10 stops at 180.
    const std::vector<Case> cases = {
        {kIdentity, yaw90, 30.0f, fromEuler(0, 30, 0)},
        {kIdentity, yaw90, 90.0f, yaw90},
        {kIdentity, yaw90, 120.0f, yaw90},           // no overshoot
        {kIdentity, -yaw90, 30.0f, fromEuler(0, 30, 0)},
        {yaw90, yaw90, 5.0f, yaw90},
        {kIdentity, fromEuler(0, 0.1f, 0), 0.0f, fromEuler(0, 0.1f, 0)},  // inside the equality snap
        {fromEuler(0, -170, 0), fromEuler(0, 170, 0), 10.0f, fromEuler(0, 180, 0)},  // shorter way round
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameRotation(rotateTowards(c.from, c.to, c.maxDegrees), c.expected)) << c.maxDegrees;
    }
}

TEST(Rotation, SlerpTable) {
    struct Case { glm::quat a; glm::quat b; float t; glm::quat clamped; glm::quat unclamped; };
    const glm::quat yaw90 = fromEuler(0, 90, 0);
    // Outside 0..1 the unclamped form carries on at the same rate: t = 2 doubles the 90 degree
    // turn and t = -1 runs it backwards. Ends only 0.01 degrees apart test the range where
    // dividing by the sine of the angle loses accuracy. The 120 degree row needs a true slerp,
    // since a normalised lerp would give about 27.8 degrees at a quarter of the way, not 30.
    const std::vector<Case> cases = {
        {kIdentity, yaw90, 0.5f, fromEuler(0, 45, 0), fromEuler(0, 45, 0)},
        {kIdentity, -yaw90, 0.5f, fromEuler(0, 45, 0), fromEuler(0, 45, 0)},  // shorter arc
        {kIdentity, yaw90, 2.0f, yaw90, fromEuler(0, 180, 0)},
        {kIdentity, yaw90, -1.0f, kIdentity, fromEuler(0, -90, 0)},
        {yaw90, fromEuler(0, 90.01f, 0), 0.5f, fromEuler(0, 90.005f, 0), fromEuler(0, 90.005f, 0)},
        {kIdentity, fromEuler(0, 0, 120), 0.25f, fromEuler(0, 0, 30), fromEuler(0, 0, 30)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(sameRotation(slerpClamped(c.a, c.b, c.t), c.clamped, 1e-6f)) << "t " << c.t;
        EXPECT_TRUE(sameRotation(slerpUnclamped(c.a, c.b, c.t), c.unclamped, 1e-6f)) << "t " << c.t;
    }
}

TEST(Rotation, AxesOfRotation) {
    // This yaw carries forward to +x and right to -z; up is the turn axis and stays put.
    const glm::quat q = fromEuler(0, 90, 0);
    EXPECT_TRUE(vecNear(forwardOf(q), {1, 0, 0}, 1e-6f));
    EXPECT_TRUE(vecNear(rightOf(q), {0, 0, -1}, 1e-6f));
    EXPECT_TRUE(vecNear(upOf(q), {0, 1, 0}, 1e-6f));
}

}  // namespace
}  // namespace engine::math
