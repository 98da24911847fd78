// A capsule on triangle meshes, the way the cars' capsules meet the road and the walls: it must rest
// level on both of its ends (across triangle seams too, and pressed down hard), and a wall must
// push it back the way it came.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/ForceMode.h"
#include "support/PhysicsFixture.h"

namespace {

using testsupport::PhysicsFixture;

// A flat square of cells (metres) at height 0 around x = centreX, two triangles a cell.
std::shared_ptr<engine::TriangleMesh> flatGrid(int cells, float cell_m, float centreX) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const float half = cells * cell_m * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) mesh->vertices.emplace_back(centreX + x * cell_m - half, 0.0f, z * cell_m - half);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const uint32_t i = static_cast<uint32_t>(z * (cells + 1) + x);
            const uint32_t n = static_cast<uint32_t>(cells + 1);
            mesh->indices.insert(mesh->indices.end(), {i, i + n, i + n + 1, i, i + n + 1, i + 1});
        }
    return mesh;
}

class CapsuleOnMeshTest : public PhysicsFixture {
protected:
    // A capsule 4 m long along z, radius 0.3 m, turned by yaw_deg about the vertical.
    engine::RigidBody& capsule(const glm::vec3& position, float yaw_deg) {
        auto& o = engine().createObject("Capsule");
        o.transform().setPosition(position);
        o.transform().setRotation(glm::angleAxis(glm::radians(yaw_deg), glm::vec3(0, 1, 0)));
        o.addComponent<engine::CapsuleCollider>(0.3f, 4.0f, 2);
        auto& body = o.addComponent<engine::RigidBody>();
        body.setMass(1000.0f);
        body.setSleepingAllowed(false);
        return body;
    }
    static float tilt_deg(const engine::RigidBody& body) {
        const glm::vec3 axis = body.rotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::asin(std::clamp(std::abs(axis.y), 0.0f, 1.0f)));
    }
};

TEST_F(CapsuleOnMeshTest, RestsLevelOnBothEndsAcrossSeamsAndUnderHeavyLoad) {
    struct Case {
        const char* what;
        float cell_m, yaw_deg, gravity_g;
    };
    const Case cases[] = {
        {"one big cell under it", 20.0f, 0.0f, 1.0f},
        {"along a row of seams", 1.0f, 0.0f, 1.0f},
        {"across seams at a slant", 1.0f, 33.0f, 1.0f},
        {"pressed down at 40 g", 1.0f, 33.0f, 40.0f},
    };
    // Side by side in one world, 100 m apart.
    std::vector<engine::RigidBody*> bodies;
    for (size_t c = 0; c < std::size(cases); ++c) {
        const float x = 100.0f * static_cast<float>(c);
        engine().createObject("Floor").addComponent<engine::MeshCollider>(
            flatGrid(static_cast<int>(40.0f / cases[c].cell_m), cases[c].cell_m, x));
        bodies.push_back(&capsule({x + 0.3f, 1.0f, 0.4f}, cases[c].yaw_deg));
        bodies.back()->setUseGravity(false);
    }
    std::vector<float> deepest_m(std::size(cases), 0.0f), steepest_deg(std::size(cases), 0.0f);
    for (int i = 0; i < 150; ++i) {
        for (size_t c = 0; c < std::size(cases); ++c)
            bodies[c]->addForce(glm::vec3(0.0f, -9.81f * cases[c].gravity_g, 0.0f), engine::ForceMode::Acceleration);
        steps(1);
        if (i < 50) continue;  // settled after the drop
        for (size_t c = 0; c < std::size(cases); ++c) {
            deepest_m[c] = std::max(deepest_m[c], 0.3f - bodies[c]->position().y);
            steepest_deg[c] = std::max(steepest_deg[c], tilt_deg(*bodies[c]));
        }
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        EXPECT_LT(deepest_m[c], k.gravity_g > 1.0f ? 0.05f : 0.01f) << k.what;
        EXPECT_LT(bodies[c]->position().y, 0.33f) << k.what << ": it never came down";
        EXPECT_LT(steepest_deg[c], 1.0f) << k.what << ": it rocked onto one end";
    }
}

TEST_F(CapsuleOnMeshTest, AWallPushesItBackTheWayItCame) {
    // A single-sided-looking wall: one vertical pair of triangles across the capsule's path.
    auto wall = std::make_shared<engine::TriangleMesh>();
    wall->vertices = {{-5, 0, 5}, {5, 0, 5}, {5, 3, 5}, {-5, 3, 5}};
    wall->indices = {0, 1, 2, 0, 2, 3};
    engine().createObject("Wall").addComponent<engine::MeshCollider>(wall);
    auto& body = capsule({0.0f, 1.5f, 0.0f}, 0.0f);
    body.setUseGravity(false);
    body.setVelocity({0.0f, 0.0f, 8.0f});
    float furthest = 0.0f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        furthest = std::max(furthest, body.position().z);
    }
    // The capsule's tip (2 m ahead of its centre) stops at the wall: its centre at z = 3.
    EXPECT_LT(furthest, 3.1f);
    EXPECT_LT(body.position().z, 3.05f);
    EXPECT_LE(body.velocity().z, 0.1f);
}

}  // namespace
