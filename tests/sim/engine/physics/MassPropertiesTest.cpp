// Centre of mass and inertia of bodies: the pivot stays the game's, computed values follow the
// colliders, set values win until reset.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::PhysicsFixture;

// Creates bodies through the physics fixture and compares their pivot, centre of mass and inertia
// with values worked out by hand, before and after stepping. The bodies come from box() or are
// assembled from colliders, and the tests override a computed value, reset it and check that the
// collider's value returns. This helper compares vectors component by component; a tolerance of
// zero asks for exactly the value that was set.
void expectVecNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

using MassPropertiesTest = PhysicsFixture;

TEST_F(MassPropertiesTest, PivotStaysWhereTheGamePutItWithAnOffsetCentreOfMass) {
    auto& body = box("Car", {3.0f, 2.0f, 1.0f});
    const glm::quat rot = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));
    body.setRotation(rot);
    body.setUseGravity(false);
    body.setCenterOfMass({0.0f, 0.7f, 0.5f});
    steps(50);
    expectVecNear(body.position(), {3.0f, 2.0f, 1.0f}, 1e-5f);
    expectVecNear(body.object().transform().position(), {3.0f, 2.0f, 1.0f}, 1e-5f);
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), rot)), 1.0f, 1e-6f);
    // The offset is given in the body's own frame, so it is turned by the rotation before the
    // pivot is added.
    expectVecNear(body.worldCenterOfMass(), glm::vec3(3.0f, 2.0f, 1.0f) + rot * glm::vec3(0.0f, 0.7f, 0.5f), 1e-5f);
}

TEST_F(MassPropertiesTest, RestingBodyReportsItsPivotNotItsCentreOfMass) {
    ground(0.0f);
    auto& body = box("Crate", {0.0f, 2.0f, 0.0f});
    body.setCenterOfMass({0.0f, -0.3f, 0.0f});
    steps(150);
    // The 1 m crate rests with its pivot at 0.5, and the centre of mass 0.3 below it at 0.2.
    // Mixing up the two would be off by far more than the tolerance.
    EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.worldCenterOfMass().y, 0.2f, 0.02f);
}

TEST_F(MassPropertiesTest, CentreOfMassIsVolumeWeightedUntilSetAndAfterReset) {
    auto& root = engine().createObject("Body");
    root.transform().setPosition({0.0f, 20.0f, 0.0f});
    auto& big = engine().createObject("Big", &root);
    big.transform().setLocalPosition({1.0f, 0.0f, 0.0f});
    big.addComponent<engine::BoxCollider>(glm::vec3(3.0f, 1.0f, 1.0f));  // 3 m^3
    auto& small = engine().createObject("Small", &root);
    small.transform().setLocalPosition({-2.0f, 0.0f, 0.0f});
    small.addComponent<engine::BoxCollider>(glm::vec3(1.0f));  // 1 m^3
    auto& body = root.addComponent<engine::RigidBody>();
    // Each collider's centre counts by its volume: (3 * 1 + 1 * -2) / 4 = 0.25.
    expectVecNear(body.centerOfMass(), {(3.0f * 1.0f + 1.0f * -2.0f) / 4.0f, 0.0f, 0.0f}, 1e-6f);

    body.setCenterOfMass({0.0f, -1.0f, 0.0f});
    expectVecNear(body.centerOfMass(), {0.0f, -1.0f, 0.0f}, 0.0f);
    body.resetCenterOfMass();
    expectVecNear(body.centerOfMass(), {0.25f, 0.0f, 0.0f}, 1e-6f);
}

TEST_F(MassPropertiesTest, InertiaSetAndResetToTheColliderValue) {
    auto& body = box("Plank", {0.0f, 20.0f, 0.0f}, {2.0f, 1.0f, 4.0f}, 3.0f);
    // For a solid box each axis takes m / 12 times the sum of the squares of the other two sizes:
    // 0.25 * (17, 20, 5) = (4.25, 5, 1.25).
    const glm::vec3 computed = 3.0f / 12.0f * glm::vec3(1.0f + 16.0f, 4.0f + 16.0f, 4.0f + 1.0f);
    expectVecNear(body.inertiaTensor(), computed, 1e-4f);

    body.setInertiaTensor({1917.69f, 10299.351f, 384.85f});
    expectVecNear(body.inertiaTensor(), {1917.69f, 10299.351f, 384.85f}, 0.0f);
    body.setMass(6.0f);  // a set tensor stays as set
    expectVecNear(body.inertiaTensor(), {1917.69f, 10299.351f, 384.85f}, 0.0f);

    body.resetInertiaTensor();
    expectVecNear(body.inertiaTensor(), computed * 2.0f, 1e-4f);  // computed again, for the new mass
    EXPECT_NEAR(std::abs(body.inertiaTensorRotation().w), 1.0f, 1e-6f);
}

TEST_F(MassPropertiesTest, CapsulesAlongAnAxisTurnTheirInertia) {
    auto& o = engine().createObject("Rod");
    o.transform().setPosition({0.0f, 20.0f, 0.0f});
    o.addComponent<engine::CapsuleCollider>(0.25f, 3.0f, 2);  // along z
    auto& body = o.addComponent<engine::RigidBody>();
    // Turns the principal moments from their own axes into the body's. This only swaps axes and
    // may flip signs, hence the absolute values below.
    const glm::vec3 inertia = body.inertiaTensorRotation() * body.inertiaTensor();
    // Long along z: small inertia about z, large and equal about x and y.
    EXPECT_LT(std::abs(inertia.z), std::abs(inertia.x) * 0.2f);
    EXPECT_NEAR(std::abs(inertia.x), std::abs(inertia.y), 1e-3f);
}

TEST_F(MassPropertiesTest, MovingTheCentreOfMassOfABodyAtRestDoesNotMoveIt) {
    auto& body = box("Crate", {4.0f, 10.0f, 4.0f});
    body.setUseGravity(false);
    steps(2);
    // The pivot must hold when the centre of mass jumps, and no velocity may come from the jump.
    body.setCenterOfMass({1.0f, 1.0f, 1.0f});
    steps(10);
    expectVecNear(body.position(), {4.0f, 10.0f, 4.0f}, 1e-5f);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

}  // namespace
