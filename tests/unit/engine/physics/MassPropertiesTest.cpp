// Mass layout arithmetic: principal axes and the parallel axis shift.
#include <gtest/gtest.h>

#include "engine/physics/MassProperties.h"

namespace {

// Checks inertia arithmetic against results that can be worked by hand. A symmetric matrix is
// split into a rotation and three moments, and simple shapes, described by volume and inertia per
// unit mass, are summed about a common centre for a given total mass.
TEST(MassPropertiesMath, DiagonalizeRebuildsTheMatrixWithAProperRotation) {
    const glm::quat r = glm::angleAxis(0.9f, glm::normalize(glm::vec3(1.0f, -2.0f, 0.5f)));
    const glm::mat3 rm = glm::mat3_cast(r);
    glm::mat3 d(0.0f);
    d[0][0] = 3.0f;
    d[1][1] = 7.0f;
    d[2][2] = 11.0f;
    const glm::mat3 a = rm * d * glm::transpose(rm);

    const engine::PrincipalInertia p = engine::diagonalize(a);
    const glm::mat3 pr = glm::mat3_cast(p.rotation);
    glm::mat3 pd(0.0f);
    pd[0][0] = p.diagonal.x;
    pd[1][1] = p.diagonal.y;
    pd[2][2] = p.diagonal.z;
    const glm::mat3 back = pr * pd * glm::transpose(pr);
    // The order and signs of principal axes are not unique, so the test compares the rebuilt
    // matrix instead of the rotation.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) EXPECT_NEAR(back[c][row], a[c][row], 1e-4f);
    // Fails if the quaternion is not of unit length, since the matrix made from it would then
    // scale.
    EXPECT_NEAR(glm::determinant(pr), 1.0f, 1e-5f);
}

TEST(MassPropertiesMath, DiagonalMatrixKeepsItsAxes) {
    glm::mat3 d(0.0f);
    d[0][0] = 5.0f;
    d[1][1] = 1.0f;
    d[2][2] = 3.0f;
    const engine::PrincipalInertia p = engine::diagonalize(d);
    // The moments stay in the order of the input's axes, not sorted by size.
    EXPECT_EQ(p.diagonal, glm::vec3(5.0f, 1.0f, 3.0f));
    // q and -q are the same rotation, so w may be 1 or -1 for no turn at all.
    EXPECT_FLOAT_EQ(std::abs(p.rotation.w), 1.0f);
}

TEST(MassPropertiesMath, TwoCubesApartAddTheirShiftedInertia) {
    engine::MassElement left = engine::boxMass(glm::vec3(1.0f));
    engine::MassElement right = left;
    left.center = {-1.0f, 0.0f, 0.0f};
    right.center = {1.0f, 0.0f, 0.0f};
    // The cubes have equal volumes, so each gets 1 kg of the 2 kg, and the common centre falls on
    // the origin, 1 m from both. That offset lies along x, so it adds nothing about x.
    const auto p = engine::computeInertia({left, right}, 2.0f, engine::centerOfVolume({left, right}));
    // Each 1 kg cube: 1/6 about its centre, plus 1 kg x (1 m)^2 about y and z.
    EXPECT_NEAR(p.diagonal.x, 2.0f / 6.0f, 1e-6f);
    EXPECT_NEAR(p.diagonal.y, 2.0f / 6.0f + 2.0f, 1e-5f);
    EXPECT_NEAR(p.diagonal.z, 2.0f / 6.0f + 2.0f, 1e-5f);
}

TEST(MassPropertiesMath, ShapelessBodyCountsAsAMetreCube) {
    // A cube of side 1 m has m x (1 + 1) / 12 about each axis, which for 12 kg is 2.
    const auto p = engine::computeInertia({}, 12.0f, glm::vec3(0.0f));
    EXPECT_EQ(p.diagonal, glm::vec3(2.0f));
}

TEST(MassPropertiesMath, CapsuleLiesBetweenItsCylinderAndItsBoundingBox) {
    const engine::MassElement c = engine::capsuleMass(0.5f, 3.0f);
    // Height includes the caps: 3 - 2 x 0.5 leaves a cylinder 2 m long, and the two caps make one
    // sphere.
    EXPECT_NEAR(c.volume, 3.14159265f * 0.25f * 2.0f + 4.0f / 3.0f * 3.14159265f * 0.125f, 1e-4f);
    const engine::MassElement sphere = engine::capsuleMass(0.5f, 0.5f);  // shorter than 2 r: a sphere
    EXPECT_NEAR(sphere.unitInertia.x, 0.4f * 0.25f, 1e-6f);
    EXPECT_NEAR(sphere.unitInertia.y, 0.4f * 0.25f, 1e-6f);
    // The long axis is y, so turning about x meets more inertia.
    EXPECT_GT(c.unitInertia.x, c.unitInertia.y);
}

}  // namespace
