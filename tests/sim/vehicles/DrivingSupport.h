// Helpers of the driving-model tests: flat box grounds and walls on the game's layers, the test
// oval's track geometry and grid, racing cars set up at a pose, and run-for-seconds helpers.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "core/GameBoot.h"
#include "core/GameLayers.h"
#include "core/Race.h"
#include "core/RaceParticipant.h"
#include "engine/core/Resources.h"
#include "engine/math/Angles.h"
#include "engine/physics/MeshCollider.h"
#include "support/VehicleFixture.h"
#include "vehicles/PlayerControlSingle.h"

namespace drivingtest {

// A race with nothing but its track key, for the probes' and the finish's look-ups.
class BareRace : public Race {
public:
    explicit BareRace(AvailableMaps map) { mapName = map; }
};

// The player's racing control with its input record left to the test.
class TestDriver : public PlayerControlSingle {
public:
    void FetchInput() override {}
};

class DrivingFixture : public testsupport::VehicleFixture {
protected:
    ~DrivingFixture() override {
        // The participant dies before the engine destroys the car, which would unlink itself from it.
        if (linkedCar_) linkedCar_->raceParticipant = nullptr;
    }

    // A static box on a layer whose top face is at topY (metres), centred on `center` in x and z.
    engine::SceneObject& slab(int layer, const std::string& tag, const glm::vec3& size = {40.0f, 1.0f, 40.0f},
                              float topY = 0.0f, const glm::vec3& center = glm::vec3(0.0f)) {
        auto& o = engine().createObject("Slab");
        o.setLayer(layer);
        o.setTag(tag);
        o.transform().setPosition({center.x, topY - size.y * 0.5f, center.z});
        o.addComponent<engine::BoxCollider>(size);
        return o;
    }

    // A flat square of triangles at height y = 0 facing up, half_m to each side of the origin. Ground
    // is a mesh as on the tracks: the physics' ray casts and contacts lose precision on very large boxes.
    engine::SceneObject& plane(int layer, const std::string& tag, float half_m = 1000.0f, float cell_m = 25.0f,
                               const glm::vec3& center = glm::vec3(0.0f)) {
        auto mesh = std::make_shared<engine::TriangleMesh>();
        const int cells = static_cast<int>(std::ceil(2.0f * half_m / cell_m));
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x) mesh->vertices.emplace_back(x * cell_m - half_m, 0.0f, z * cell_m - half_m);
        const auto row = static_cast<uint32_t>(cells + 1);
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                const auto i = static_cast<uint32_t>(z) * row + static_cast<uint32_t>(x);
                mesh->indices.insert(mesh->indices.end(), {i, i + row, i + row + 1, i, i + row + 1, i + 1});
            }
        auto& o = engine().createObject("Plane");
        o.transform().setPosition(center);
        o.setLayer(layer);
        o.setTag(tag);
        o.addComponent<engine::MeshCollider>(std::move(mesh));
        return o;
    }

    // Flat asphalt: the drivable ground and its copy on the surface probe's layer.
    void flatAsphalt(float half_m = 250.0f) {
        plane(GameLayers::kDriveableGround, "GroundType_Asphalt", half_m);
        plane(GameLayers::kAsphalt, "GroundType_Asphalt", half_m);
    }

    // The test oval's road, terrain, walls and grid; ground and meshes come from the game's assets.
    void testOval() {
        const auto fixtureRoot = engine::Resources::root();
        engine::Resources::setRoot(gameAssets());
        game::registerGameContent();
        engine::Resources::instantiate("Maps/Alpha_Map_004/Track");
        grid_ = &engine::Resources::instantiate("Maps/Alpha_Map_004/CheckpointsAndStartpositions_Direction0");
        engine::Resources::setRoot(fixtureRoot);
    }
    engine::SceneObject& gridSlot(int index) {
        return *grid_->findChild("StartPositions/StartPosition_" + std::to_string(index));
    }

    // A racing car of the fixture model, set up by one frame (its first step runs in it too).
    TestDriver& racingCar(Vehicle::Mode mode, const glm::vec3& position = {0.0f, 0.02f, 0.0f}, float yaw_deg = 0.0f,
                          const std::string& model = "test_car") {
        auto& c = car<TestDriver>(model, position, glm::angleAxis(glm::radians(yaw_deg), glm::vec3(0, 1, 0)));
        c.mode = mode;
        engine().runFrame();
        return c;
    }
    template <typename Control>
    Control& racingCarOf(Vehicle::Mode mode, const glm::vec3& position, const glm::quat& rotation,
                         const std::string& model = "test_car") {
        auto& c = car<Control>(model, position, rotation);
        c.mode = mode;
        engine().runFrame();
        return c;
    }

    // The whole car: its container holds the physics body too since set-up.
    static void removeCar(Vehicle& car) { car.container->destroy(); }

    int stepsFor(double seconds) const { return static_cast<int>(std::lround(seconds / 0.02)); }
    void run(double seconds) { engine().runFrames(stepsFor(seconds)); }
    // Runs step by step, calling `each` after every step; stops early when it returns false.
    void runWhile(double seconds, const std::function<bool()>& each) {
        for (int i = 0, n = stepsFor(seconds); i < n; ++i) {
            engine().runFrame();
            if (!each()) return;
        }
    }

    static float yawOf(const Vehicle& car) {
        return engine::math::yawOf(car.rigidbody->rotation() * glm::vec3(0, 0, 1));
    }
    static float forwardSpeed(const Vehicle& car) {
        return glm::dot(car.rigidbody->velocity(), car.rigidbody->rotation() * glm::vec3(0, 0, 1));
    }
    static bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // A participant of a bare race on a track, linked to the car.
    RaceParticipant& participantFor(Vehicle& car, AvailableMaps map = AvailableMaps::Map_004,
                                    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::NONE) {
        race_ = std::make_unique<BareRace>(map);
        participant_ = RaceParticipant::GenerateNew(purpose, 0);
        participant_->currentRace = race_.get();
        participant_->vehicle = &car;
        car.raceParticipant = participant_.get();
        linkedCar_ = &car;
        return *participant_;
    }

private:
    static std::filesystem::path gameAssets() { return std::filesystem::path(TILTRALLY_TEST_FIXTURES) / ".." / ".." / "assets"; }

    engine::SceneObject* grid_ = nullptr;
    std::unique_ptr<BareRace> race_;
    std::unique_ptr<RaceParticipant> participant_;
    Vehicle* linkedCar_ = nullptr;
};

}  // namespace drivingtest
