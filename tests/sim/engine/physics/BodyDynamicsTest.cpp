// Bodies under gravity, forces, torques and drag, one fixed step of 0.02 s at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::PhysicsFixture;

// Each test builds its bodies in the fixture's world, sets forces or velocities, advances time
// with steps() or physics().step() and compares the state with a value worked out by hand. The
// tolerances are tight where the integrator has an exact answer and loose where contacts decide
// the outcome.
class BodyDynamicsTest : public PhysicsFixture {
protected:
    // A free body far from everything, without gravity or drag.
    engine::RigidBody& floating(float mass = 2.0f) {
        // Gravity and angular drag would blur the hand-computed velocities, and a sleeping body
        // could ignore the small changes the tests look for. Linear drag stays at its default, so
        // a test that needs it sets it.
        auto& body = box("Floating", {0.0f, 50.0f, 0.0f}, glm::vec3(1.0f), mass);
        body.setUseGravity(false);
        body.setAngularDrag(0.0f);
        body.setSleepingAllowed(false);
        return body;
    }
};

TEST_F(BodyDynamicsTest, FallingBoxComesToRestOnTheGround) {
    ground(0.0f);
    auto& body = box("Crate", {0.0f, 5.0f, 0.0f});
    steps(150);  // 3 s
    // The ground's top is at 0, so the centre of the box rests half its height above it.
    EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
    // The scene object must follow the simulated body, not just the body's own pose.
    EXPECT_NEAR(body.object().transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

TEST_F(BodyDynamicsTest, FreeFallFollowsTheWorldGravity) {
    auto& body = box("Stone", {0.0f, 100.0f, 0.0f});
    body.setAngularDrag(0.0f);
    steps(50);  // 1 s: v = g t; semi-implicit Euler over n substeps of h drops g h^2 n(n+1)/2
    // n times h is 1 s whatever kSubsteps is, but the drop depends on it. A single substep would
    // give 9.81 * 0.0004 * 50 * 51 / 2 = 5.003 m, and more substeps bring it closer to the
    // continuous 4.905 m. The test therefore keeps holding if the substep count changes.
    const float n = 50.0f * engine::PhysicsWorld::kSubsteps;
    const float h = 0.02f / engine::PhysicsWorld::kSubsteps;
    EXPECT_NEAR(body.velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(body.position().y, 100.0f - 9.81f * h * h * n * (n + 1.0f) * 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(engine::Physics::gravity().y, -9.81f);
}

TEST_F(BodyDynamicsTest, BodyWithGravityOffKeepsItsHeight) {
    auto& body = box("Balloon", {1.0f, 7.0f, -2.0f});
    body.setUseGravity(false);
    steps(100);
    EXPECT_FLOAT_EQ(body.position().y, 7.0f);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
}

// One row of the force mode table: the same push of 10 units, applied in one mode and followed by
// a step of the given length.
struct ModeCase {
    engine::ForceMode mode;
    float step;      // seconds
    float expected;  // velocity change for 10 units on a 2 kg body, m/s
};

// The names are indexed by the enum's value, so their order must match the order of
// engine::ForceMode. The limit of 0.015 lies between the two step lengths used, 0.01 and 0.02;
// without the suffix two cases would share a name, which gtest rejects.
std::string modeCaseName(const ::testing::TestParamInfo<ModeCase>& info) {
    static const char* const names[] = {"Force", "Acceleration", "Impulse", "VelocityChange"};
    return std::string(names[static_cast<int>(info.param.mode)]) + (info.param.step < 0.015f ? "HalfStep" : "FullStep");
}

// Joining the fixture with WithParamInterface gives TEST_P both floating() and GetParam().
class ForceModeTest : public BodyDynamicsTest, public ::testing::WithParamInterface<ModeCase> {};

// Forces and accelerations act over the step; impulses and velocity changes do not depend on it.
TEST_P(ForceModeTest, LinearVelocityChangesPerMode) {
    const ModeCase c = GetParam();
    auto& body = floating(2.0f);
    body.addForce({10.0f, 0.0f, 0.0f}, c.mode);
    // The world is stepped directly because steps() has a fixed step length and this one varies
    // per case.
    physics().step(c.step);
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
    physics().step(c.step);  // pending forces are used up by one step
    EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
}

// With 10 units on 2 kg, Force gives 10 / 2 * 0.02 = 0.1 m/s, Acceleration leaves out the mass (10
// * 0.02 = 0.2), Impulse leaves out the time (10 / 2 = 5) and VelocityChange leaves out both (10).
// Halving the step halves only the first two.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{engine::ForceMode::Force, 0.02f, 0.1f},
                                           ModeCase{engine::ForceMode::Force, 0.01f, 0.05f},
                                           ModeCase{engine::ForceMode::Acceleration, 0.02f, 0.2f},
                                           ModeCase{engine::ForceMode::Acceleration, 0.01f, 0.1f},
                                           ModeCase{engine::ForceMode::Impulse, 0.02f, 5.0f},
                                           ModeCase{engine::ForceMode::Impulse, 0.01f, 5.0f},
                                           ModeCase{engine::ForceMode::VelocityChange, 0.02f, 10.0f},
                                           ModeCase{engine::ForceMode::VelocityChange, 0.01f, 10.0f}),
                         modeCaseName);

TEST_F(BodyDynamicsTest, AngularAccelerationIsTorqueOverInertiaPerAxis) {
    auto& body = floating();
    // Three different moments, so that swapped axes would show: a torque of 1 over 0.02 s gives
    // 0.01, 0.005 and 0.0025 rad/s.
    body.setInertiaTensor({2.0f, 4.0f, 8.0f});
    body.addTorque({1.0f, 1.0f, 1.0f});
    steps(1);
    const glm::vec3 w = body.angularVelocity();
    EXPECT_NEAR(w.x, 0.02f / 2.0f, 1e-6f);
    EXPECT_NEAR(w.y, 0.02f / 4.0f, 1e-6f);
    EXPECT_NEAR(w.z, 0.02f / 8.0f, 1e-6f);

    // Acceleration and velocity change ignore the inertia.
    body.setAngularVelocity(glm::vec3(0.0f));
    // Expected are 3 * 0.02 = 0.06 about y and the full 0.5 about z. If the inertia counted, they
    // would be 0.015 and 0.0625.
    body.addTorque({0.0f, 3.0f, 0.0f}, engine::ForceMode::Acceleration);
    body.addTorque({0.0f, 0.0f, 0.5f}, engine::ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(body.angularVelocity().y, 0.06f, 1e-5f);
    EXPECT_NEAR(body.angularVelocity().z, 0.5f, 1e-5f);
}

TEST_F(BodyDynamicsTest, ForceAtTheCentreOfMassGivesNoRotation) {
    auto& body = floating();
    // Moving the centre of mass off the pivot separates the two points, so a force wrongly applied
    // about the pivot would turn the body.
    body.setCenterOfMass({0.3f, -0.2f, 0.4f});
    body.addForceAtPosition({0.0f, 0.0f, 50.0f}, body.worldCenterOfMass());
    steps(5);
    EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
    EXPECT_GT(body.velocity().z, 0.0f);

    // The same force at the pivot, off the centre of mass, turns the body.
    body.addForceAtPosition({0.0f, 0.0f, 50.0f}, body.position());
    steps(1);
    // The arm from the centre of mass to the pivot is (-0.3, 0.2, -0.4), so 50 along z makes a
    // torque of (10, 15, 0).
    EXPECT_GT(glm::length(body.angularVelocity()), 1e-3f);
}

TEST_F(BodyDynamicsTest, RelativeForcesFollowTheBodysAxes) {
    auto& body = floating(1.0f);
    body.setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // forward is now +x
    // VelocityChange makes the result independent of mass and step. Read in world axes, the same
    // push would end up in z instead of x.
    body.addRelativeForce({0.0f, 0.0f, 1.0f}, engine::ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-5f);
}

TEST_F(BodyDynamicsTest, DragTakesItsShareEveryStep) {
    auto& body = floating();
    body.setDrag(5.0f);
    body.setAngularDrag(2.5f);
    body.setVelocity({10.0f, 0.0f, 0.0f});
    body.setAngularVelocity({0.0f, 2.0f, 0.0f});
    steps(3);
    // Drag multiplies the velocity by 1 - drag * 0.02 once per full step: 10 * 0.9^3 = 7.29 and 2
    // * 0.95^3 = 1.715. An exponential decay would leave 7.41, well outside the tolerance.
    EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f - 5.0f * 0.02f, 3.0f), 1e-4f);
    EXPECT_NEAR(body.angularVelocity().y, 2.0f * std::pow(1.0f - 2.5f * 0.02f, 3.0f), 1e-4f);

    body.setDrag(100.0f);  // more than a step's worth stops the body, never reverses it
    steps(1);
    // The factor would be 1 - 100 * 0.02 = -1, so it has to be clamped at zero.
    EXPECT_EQ(body.velocity().x, 0.0f);
}

TEST_F(BodyDynamicsTest, AngularSpeedIsCapped) {
    auto& body = floating();
    body.addTorque({0.0f, 100.0f, 0.0f}, engine::ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(glm::length(body.angularVelocity()), engine::RigidBody::kDefaultMaxAngularSpeed, 1e-4f);
    // Infinity is a valid limit here and means no cap; the second push then adds to the capped
    // speed and passes 100.
    body.setMaxAngularSpeed(std::numeric_limits<float>::infinity());
    body.addTorque({0.0f, 100.0f, 0.0f}, engine::ForceMode::VelocityChange);
    steps(1);
    EXPECT_GT(glm::length(body.angularVelocity()), 100.0f);
}

TEST_F(BodyDynamicsTest, TeleportSetsPoseAndVelocities) {
    auto& body = floating();
    body.setVelocity({3.0f, 0.0f, 0.0f});
    steps(2);
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    body.teleport({10.0f, 2.0f, 3.0f}, turned);
    // The transform is checked before any step, since a teleport must reach the scene at once.
    // Called without velocities, it also clears the old one.
    EXPECT_EQ(body.object().transform().position(), glm::vec3(10.0f, 2.0f, 3.0f));
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    steps(1);
    EXPECT_NEAR(glm::distance(body.position(), glm::vec3(10.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(body.rotation(), turned)), 1.0f, 1e-6f);
}

TEST_F(BodyDynamicsTest, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    auto& body = floating();
    body.setVelocity({0.0f, 0.0f, 1.0f});
    steps(1);
    // Unlike teleport(), a moved transform is picked up by the next step and leaves the velocity
    // alone, so that step still carries the body 1 * 0.02 m further along z.
    body.object().transform().setPosition({5.0f, 5.0f, 5.0f});
    steps(1);
    EXPECT_NEAR(body.position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(body.position().z, 5.0f + 0.02f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 1.0f, 1e-6f);
}

TEST_F(BodyDynamicsTest, KinematicBodyIgnoresGravityAndPushesDynamicOnes) {
    ground(0.0f);
    auto& pusher = box("Pusher", {-2.0f, 0.5f, 0.0f});
    pusher.setKinematic(true);
    auto& crate = box("Crate", {0.0f, 0.5f, 0.0f});
    // The crate must stay awake through the idle steps before the pusher reaches it.
    crate.setSleepingAllowed(false);
    steps(5);
    EXPECT_FLOAT_EQ(pusher.position().y, 0.5f);
    for (int i = 0; i < 50; ++i) {
        // Each target builds on the position reached so far, so every move needs its own step.
        // Fifty moves of 0.05 m take the pusher from -2 to 0.5, past where the crate started.
        pusher.movePosition(pusher.position() + glm::vec3(0.05f, 0.0f, 0.0f));
        steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-4f);
    EXPECT_GT(crate.position().x, 0.9f);
}

TEST_F(BodyDynamicsTest, NonFiniteInputIsRefused) {
    auto& body = floating();
    // Bad forces and velocities are dropped quietly and the body keeps its zero velocity, whereas
    // a zero or NaN mass throws.
    body.addForce({NAN, 0.0f, 0.0f});
    body.setVelocity({INFINITY, 0.0f, 0.0f});
    steps(1);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_THROW(body.setMass(0.0f), std::invalid_argument);
    EXPECT_THROW(body.setMass(NAN), std::invalid_argument);
}

}  // namespace
