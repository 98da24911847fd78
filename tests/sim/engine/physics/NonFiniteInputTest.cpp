// A NaN or infinity in any component of any input to a body or a ray cast is refused and logged:
// the body keeps a finite pose and velocity through the following steps.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Finite.h"
#include "engine/physics/Physics.h"
#include "support/PhysicsFixture.h"

namespace {

using engine::RigidBody;
using testsupport::PhysicsFixture;

// Feeds NaN and both infinities, one component at a time, into a table of body and transform calls
// and into the ray casts. The fixture counts logged errors, and each try compares the count before
// and after to see that the bad value was reported. For bodies the world is then stepped and the
// whole state must still be finite; for rays the cast must miss.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One entry point fed a vector (or quaternion, as x y z w) with one bad component.
struct EntryPoint {
    const char* name;
    // How many leading components of the input the call really uses: 1 for a number, 3 for a
    // vector, 4 for a quaternion. Only these are spoiled, since a bad value in an ignored one
    // would be neither refused nor logged.
    int components;
    // Set for movePosition and moveRotation, which are tried on a kinematic body.
    bool kinematic;
    // Receives the whole vec4 whatever the entry needs and picks out its own part.
    std::function<void(RigidBody&, const glm::vec4&)> call;
};

glm::vec3 v3(const glm::vec4& v) { return {v.x, v.y, v.z}; }
// The quat constructor takes w first, while the input is ordered x y z w. Component 3 of the
// table's input is therefore w.
glm::quat q4(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

const std::vector<EntryPoint>& entryPoints() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. To cover a new setter, add a row with its component count.
    static const std::vector<EntryPoint> points = {
        {"setPosition", 3, false, [](RigidBody& b, const glm::vec4& v) { b.setPosition(v3(v)); }},
        {"setRotation", 4, false, [](RigidBody& b, const glm::vec4& v) { b.setRotation(q4(v)); }},
        {"teleport position", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.teleport(v3(v), glm::quat(1, 0, 0, 0)); }},
        {"teleport rotation", 4, false,
         [](RigidBody& b, const glm::vec4& v) { b.teleport(glm::vec3(0, 5, 0), q4(v)); }},
        {"teleport velocity", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.teleport(glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), v3(v)); }},
        {"teleport angular velocity", 3, false,
         [](RigidBody& b, const glm::vec4& v) {
             // The arguments before the one under test are given sound values, so only the angular
             // velocity can cause the refusal.
             b.teleport(glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0), glm::vec3(0.0f), v3(v));
         }},
        {"movePosition", 3, true, [](RigidBody& b, const glm::vec4& v) { b.movePosition(v3(v)); }},
        {"moveRotation", 4, true, [](RigidBody& b, const glm::vec4& v) { b.moveRotation(q4(v)); }},
        {"setVelocity", 3, false, [](RigidBody& b, const glm::vec4& v) { b.setVelocity(v3(v)); }},
        {"setAngularVelocity", 3, false, [](RigidBody& b, const glm::vec4& v) { b.setAngularVelocity(v3(v)); }},
        {"setCenterOfMass", 3, false, [](RigidBody& b, const glm::vec4& v) { b.setCenterOfMass(v3(v)); }},
        {"setInertiaTensor", 3, false, [](RigidBody& b, const glm::vec4& v) { b.setInertiaTensor(v3(v)); }},
        {"setInertiaTensorRotation", 4, false,
         [](RigidBody& b, const glm::vec4& v) { b.setInertiaTensorRotation(q4(v)); }},
        {"addForce", 3, false, [](RigidBody& b, const glm::vec4& v) { b.addForce(v3(v)); }},
        {"addForce impulse", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.addForce(v3(v), engine::ForceMode::Impulse); }},
        {"addRelativeForce", 3, false, [](RigidBody& b, const glm::vec4& v) { b.addRelativeForce(v3(v)); }},
        {"addTorque", 3, false, [](RigidBody& b, const glm::vec4& v) { b.addTorque(v3(v)); }},
        {"addRelativeTorque", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.addRelativeTorque(v3(v), engine::ForceMode::VelocityChange); }},
        {"addForceAtPosition force", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.addForceAtPosition(v3(v), glm::vec3(0, 5, 1)); }},
        {"addForceAtPosition point", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.addForceAtPosition(glm::vec3(0, 10, 0), v3(v)); }},
        {"setDrag", 1, false, [](RigidBody& b, const glm::vec4& v) { b.setDrag(v.x); }},
        {"setAngularDrag", 1, false, [](RigidBody& b, const glm::vec4& v) { b.setAngularDrag(v.x); }},
        {"transform position", 3, false,
         [](RigidBody& b, const glm::vec4& v) { b.object().transform().setPosition(v3(v)); }},
        {"transform rotation", 4, false,
         [](RigidBody& b, const glm::vec4& v) { b.object().transform().setRotation(q4(v)); }},
    };
    return points;
}

class NonFiniteInputTest : public PhysicsFixture {
protected:
    NonFiniteInputTest() {
        // The callback holds a pointer to this fixture, so it must not outlive it. Other log
        // levels are ignored, so a mere warning does not count as a refusal.
        engine::Log::setCapture([this](engine::LogLevel level, const std::string&) {
            if (level == engine::LogLevel::Error) ++errors_;
        });
    }
    // Runs before the base fixture is torn down, so anything logged there no longer reaches the
    // counter, which is gone by then.
    ~NonFiniteInputTest() override { engine::Log::setCapture({}); }

    // Only ever rises. Tests note the value before a call and compare, rather than expecting a
    // fixed total.
    int errors_ = 0;
};

TEST_F(NonFiniteInputTest, EveryBodyEntryPointRefusesABadComponentAndLogsIt) {
    ground(0.0f);
    for (const EntryPoint& point : entryPoints()) {
        for (int component = 0; component < point.components; ++component) {
            // Infinity is tried as well as NaN because a check such as x != x catches only NaN. A
            // quaternion entry thus takes 4 * 3 = 12 tries.
            for (const float bad : {kNaN, kInf, -kInf}) {
                const std::string label = std::string(point.name) + " component " + std::to_string(component) +
                                          " = " + std::to_string(bad);
                // A fresh body for each try, so damage from one bad value cannot hide or cause a
                // failure in the next.
                auto& body = box("Probe", {0.0f, 3.0f, 0.0f});
                body.setKinematic(point.kinematic);
                // Gives the body one ordinary step in the world before the bad input arrives. The
                // error count is read after it, so only the call and the steps that follow are
                // measured.
                steps(1);
                // Plausible values everywhere else, so only the one component is wrong.
                glm::vec4 input(0.5f, 2.0f, 0.25f, 1.0f);
                input[component] = bad;
                const int errorsBefore = errors_;
                point.call(body, input);
                // Forces and kinematic moves take effect during a step, so a bad value that was
                // merely stored would reach the pose or velocity here. The log is checked
                // afterwards and may come from the call or from a step.
                steps(3);
                EXPECT_GT(errors_, errorsBefore) << label << ": not logged";
                EXPECT_TRUE(engine::math::isFinite(body.position())) << label;
                EXPECT_TRUE(engine::math::isFinite(body.rotation())) << label;
                EXPECT_TRUE(engine::math::isFinite(body.velocity())) << label;
                EXPECT_TRUE(engine::math::isFinite(body.angularVelocity())) << label;
                // The transform is checked as well as the body, since the two hold the pose
                // separately and a bad value could remain in one of them.
                EXPECT_TRUE(engine::math::isFinite(body.object().transform().position())) << label;
                EXPECT_TRUE(engine::math::isFinite(body.worldCenterOfMass())) << label;
                body.object().destroy();
                // Lets the removal take effect before the next probe is made at the same spot.
                steps(1);
            }
        }
    }
}

TEST_F(NonFiniteInputTest, RayCastsWithABadOriginOrDirectionMissAndAreLogged) {
    ground(0.0f);
    steps(1);
    for (int component = 0; component < 3; ++component) {
        for (const float bad : {kNaN, kInf, -kInf}) {
            glm::vec3 origin(0.0f, 5.0f, 0.0f), direction(0.0f, -1.0f, 0.0f);
            // Both vectors are made anew in each round, so the other components stay sound. The
            // origin is spoiled for the first cast only; the later ones use a sound origin with a
            // bad direction.
            origin[component] = bad;
            int before = errors_;
            EXPECT_FALSE(engine::Physics::raycast(origin, {0, -1, 0}, 10.0f).hit) << component << " " << bad;
            EXPECT_GT(errors_, before);
            direction[component] = bad;
            before = errors_;
            EXPECT_FALSE(engine::Physics::raycast({0, 5, 0}, direction, 10.0f).hit) << component << " " << bad;
            // Shares one log check with the cast above, so that check shows that at least one of
            // the two complained.
            EXPECT_TRUE(engine::Physics::raycastAll({0, 5, 0}, direction, 10.0f).empty());
            EXPECT_GT(errors_, before);
        }
    }
    // A degenerate but finite ray misses without a complaint; a sound one still hits.
    const int before = errors_;
    // A zero direction has no length to normalise by, but it is finite, so it counts as an
    // ordinary miss and the error count must not move.
    EXPECT_FALSE(engine::Physics::raycast({0, 5, 0}, {0, 0, 0}, 10.0f).hit);
    EXPECT_EQ(errors_, before);
    // Shows that the misses above came from the input: the same ground is hit 5 m down, within the
    // 10 m range.
    EXPECT_TRUE(engine::Physics::raycast({0, 5, 0}, {0, -1, 0}, 10.0f).hit);
}

}  // namespace
