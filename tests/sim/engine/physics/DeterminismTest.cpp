// Same inputs, same world: two worlds built and driven alike end bit for bit alike.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "support/PhysicsFixture.h"

namespace {

// A bumpy mesh floor and six tumbling capsule-and-box bodies pushed by seeded forces.
uint64_t runRace(uint64_t seed, int frames, float nudge = 0.0f) {
    engine::EngineOptions options;
    // The seed reaches the race only through engine.random(), which sets the pushes below.
    options.seed = seed;
    options.rethrowExceptions = true;
    engine::Engine engine(options);
    // Declared after the engine it is built on, so it is also destroyed before it.
    engine::PhysicsWorld physics(engine);

    auto mesh = std::make_shared<engine::TriangleMesh>();
    const int n = 20;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            mesh->vertices.emplace_back(x * 2.0f - 20.0f, 0.3f * std::sin(x * 0.7f) * std::cos(z * 0.5f), z * 2.0f - 20.0f);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Rows hold n + 1 = 21 vertices. For z = 1, x = 2, i is 23 and the square's corners
            // are 23, 24, 44 and 45, split into the triangles 23, 44, 45 and 23, 45, 24.
            const uint32_t i = static_cast<uint32_t>(z * (n + 1) + x);
            mesh->indices.insert(mesh->indices.end(), {i, i + n + 1, i + n + 2, i, i + n + 2, i + 1});
        }
    engine.createObject("Floor").addComponent<engine::MeshCollider>(mesh);

    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        auto& car = engine.createObject("Car" + std::to_string(i));
        // The cars stand 3 m apart, from x = -7.5 to 7.5, and only the first one is nudged.
        car.transform().setPosition({i * 3.0f - 7.5f + (i == 0 ? nudge : 0.0f), 2.0f, 0.0f});
        car.addComponent<engine::BoxCollider>(glm::vec3(1.6f, 0.5f, 3.5f), glm::vec3(0, 0.6f, 0));
        car.addComponent<engine::CapsuleCollider>(0.35f, 1.8f, 0, glm::vec3(0, 0.35f, 1.2f));
        car.addComponent<engine::CapsuleCollider>(0.35f, 1.8f, 0, glm::vec3(0, 0.35f, -1.2f));
        auto& body = car.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        body.setSleepingAllowed(false);
        bodies.push_back(&body);
    }
    for (int f = 0; f < frames; ++f) {
        for (auto* body : bodies) {
            // One draw per body per frame, in creation order. Another draw, or another order,
            // would change every later push.
            const float push = engine.random().range(-1.0f, 1.0f);
            body->addRelativeForce({push * 3000.0f, 0.0f, 8000.0f});
            body->addRelativeTorque({0.0f, push * 2000.0f, 0.0f});
        }
        engine.runFrame();
    }
    return physics.stateHash();
}

TEST(PhysicsDeterminism, IdenticalWorldsGiveIdenticalStateHashes) {
    // The same arguments must give the same hash, and a changed seed or start must not; without
    // the second half a constant hash would pass. A nudge of 1e-4 is still well above float
    // precision at 7.5.
    const uint64_t first = runRace(7, 200);
    EXPECT_EQ(first, runRace(7, 200));
    EXPECT_NE(first, runRace(8, 200)) << "another seed, another race";
    EXPECT_NE(first, runRace(7, 200, 1e-4f)) << "the hash sees a tenth of a millimetre";
}

}  // namespace
