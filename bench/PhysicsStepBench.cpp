// Cost of one physics step for six cars (a box and two capsules each, driven by forces, two
// ground rays each) on a bumpy 50,000-triangle track mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

// A square height field centred on the origin, with vertices shared between neighbouring quads:
// 158 quads a side give 159 x 159 = 25,281 vertices and 2 x 158 x 158 triangles. The bumps stay
// within 0.2 m of height zero.
std::shared_ptr<engine::TriangleMesh> bumpyGrid(int quads, float cell) {
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const float half = quads * cell * 0.5f;
    for (int z = 0; z <= quads; ++z)
        for (int x = 0; x <= quads; ++x)
            mesh->vertices.emplace_back(x * cell - half, 0.2f * std::sin(x * 0.3f) * std::cos(z * 0.2f), z * cell - half);
    for (int z = 0; z < quads; ++z)
        for (int x = 0; x < quads; ++x) {
            // Vertices were stored row by row with x running fastest, so adding row moves one cell
            // along z and adding 1 moves one cell along x.
            const auto i = static_cast<uint32_t>(z * (quads + 1) + x);
            const auto row = static_cast<uint32_t>(quads + 1);
            // Both triangles share the diagonal from i to i + row + 1 and have the same winding;
            // the cross product of their edges points up. Changing the order of one would flip its
            // face.
            mesh->indices.insert(mesh->indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
        }
    return mesh;
}

void BM_PhysicsStepSixCars(benchmark::State& state) {
    engine::Engine engine;
    engine::PhysicsWorld physics(engine);
    const auto mesh = bumpyGrid(158, 2.0f);  // 49,928 triangles over 316 m x 316 m
    engine.createObject("Track").addComponent<engine::MeshCollider>(mesh);

    std::vector<engine::RigidBody*> cars;
    for (int i = 0; i < 6; ++i) {
        auto& car = engine.createObject("Car" + std::to_string(i));
        // The cars stand side by side at x = -10 to 10. With boxes 1.6 m wide, the 4 m spacing
        // leaves 2.4 m between neighbours at the start.
        car.transform().setPosition({i * 4.0f - 10.0f, 0.5f, 0.0f});
        car.addComponent<engine::BoxCollider>(glm::vec3(1.6f, 0.5f, 3.5f), glm::vec3(0, 0.6f, 0));
        car.addComponent<engine::CapsuleCollider>(0.35f, 1.8f, 0, glm::vec3(0, 0.35f, 1.2f));
        car.addComponent<engine::CapsuleCollider>(0.35f, 1.8f, 0, glm::vec3(0, 0.35f, -1.2f));
        auto& body = car.addComponent<engine::RigidBody>();
        body.setMass(1200.0f);
        // A sleeping body would drop out of the simulation and make the step look cheaper than six
        // active cars.
        body.setSleepingAllowed(false);
        body.setDrag(0.5f);  // with the push below: about 10 m/s in circles, so the cars stay on the mesh
        body.setInertiaTensor({1917.69f, 10299.351f, 384.85f});
        body.setCenterOfMass({0.0f, 0.7f, 0.0f});
        cars.push_back(&body);
    }
    engine.runFrames(50);  // settle

    int64_t rays = 0;
    for (auto _ : state) {
        for (auto* car : cars) {
            const glm::vec3 p = car->position();
            const glm::vec3 down = car->rotation() * glm::vec3(0, -1, 0);
            // Both rays start 0.5 m above the car's origin in its own frame and are 1 m long, so
            // they reach 0.5 m below it and tilt with the car.
            const auto front = physics.raycast(p + car->rotation() * glm::vec3(0, 0.5f, 1.2f), down, 1.0f, engine::Layers::kAll);
            const auto rear = physics.raycast(p + car->rotation() * glm::vec3(0, 0.5f, -1.2f), down, 1.0f, engine::Layers::kAll);
            rays += 2;
            benchmark::DoNotOptimize(front.hit || rear.hit);
            // Applied before runFrame so the coming step has them to work with, and again in each
            // iteration to keep the cars driving.
            car->addRelativeForce({0.0f, 0.0f, 6000.0f});
            car->addRelativeTorque({0.0f, 800.0f, 0.0f});
        }
        engine.runFrame();
    }
    // The mesh ends at 158 m on each side, so the limit of 150 m trips 8 m before the edge. Only
    // the final positions are checked.
    for (auto* car : cars)
        if (car->position().y < -5.0f || std::abs(car->position().x) > 150.0f || std::abs(car->position().z) > 150.0f)
            state.SkipWithError("a car left the track mesh; the figure would not be a driving step");
    // One item is one car in one frame, so the item rate is six times the frame rate.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(cars.size()));
    state.counters["rays"] = benchmark::Counter(static_cast<double>(rays), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepSixCars)->Unit(benchmark::kMicrosecond);

}  // namespace
