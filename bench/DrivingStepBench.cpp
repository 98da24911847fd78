// Cost of one car's driving-model step (blackboard, wheel, roof, side and surface probes, the
// handlers and the force and torque sum) on the test oval, and of a whole frame with that car.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/GameBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "vehicles/PlayerControlSingle.h"
#include "vehicles/VehicleCage.h"

namespace {

// The racing control with its step timed.
class TimedCar : public PlayerControlSingle {
public:
    // A sum and not the last duration, so a frame that ran several fixed steps would count them
    // all and one that ran none would leave zero. The benchmark clears it before each frame.
    double stepSeconds = 0.0;
    void RunFixedUpdate() override {
        const auto start = std::chrono::steady_clock::now();
        // The base step runs in full between the two clock reads, so the override changes nothing
        // in the car's behaviour and adds only the clock calls to the measured path.
        PlayerControlSingle::RunFixedUpdate();
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// A mid-size car's assets, written beside the benchmark so it needs no test fixtures.
std::filesystem::path writeCarAssets() {
    const auto root = std::filesystem::temp_directory_path() / "tiltrally_bench_assets";
    const auto folder = root / "Vehicles" / "Models" / "bench_car";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // on disk before the root path is returned. An existing file of that name is truncated, which
    // makes repeated runs start from the same content.
    const auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write("Specification.json",
          R"({"purpose": "bench", "maxSpeedForward": 30, "maxSpeedBackward": 10, "maxAccelerationForceForward": 6000,
 "maxAccelerationForceBackward": 4000, "maxBrakingForce": 9000, "steeringInputInitialResponsiveness": 1,
 "steeringStrengthGeneral": 1, "steeringStrengthHighSpeed": 1, "mass": 1200, "maxSteeringAngle_DEG": 30,
 "maxDriftAngle_DEG": 35, "flippingTorqueFactor": 0, "levitating": false, "cameraOffsetVertical": 2.5,
 "cameraOffsetHorizontal": 6, "visualLeanAngle_Side_Max": 4, "visualLeanAngle_Side_Activeness": 1,
 "visualLeanAngle_Side_Inertia": 1, "visualLeanAngle_Forward_Max": 3, "visualLeanAngle_Forward_Activeness": 1,
 "visualLeanAngle_Forward_Inertia": 1})");
    write("ParamsCollider.json", R"({"capsuleRadius": 0.4, "capsuleLength": 3.6, "capsuleCenterX": 0.5, "capsuleCenterZ": 0.1,
 "boxCenterX": 0, "boxCenterY": 0.8, "boxCenterZ": 0, "boxSizeX": 1.6, "boxSizeY": 0.6, "boxSizeZ": 3.8})");
    write("ParamsGroundCheck.json", R"({"width": 1.5, "zPosGroundCheckFront": 1.3, "zPosGroundCheckRear": -1.3,
 "yPosGroundCheck": 0.5, "lengthGroundCheckFront": 0.7, "lengthGroundCheckRear": 0.7, "lengthGroundCheckRoof": 2.2})");
    write("ParamsWheelPositions.json", R"({"wheelRadiusFront": 0.35, "wheelRadiusRear": 0.35, "zFront": 1.3,
 "zRear": -1.25, "xFront": 0.75, "xRear": 0.75})");
    return root;
}

// Member order matters: the engine is declared before the physics world that is built on it, and
// is therefore destroyed after it.
struct OvalWithCar {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    TimedCar* car = nullptr;
    engine::SceneObject* grid = nullptr;
    // Taken by the member initializer, before the constructor body redirects the resource root, so
    // the destructor can put the original back.
    std::filesystem::path gameRoot = engine::Resources::root();

    OvalWithCar() {
        game::registerGameContent();
        // The track and its grid are instantiated while the root is still the game's own; the
        // switch to the written car assets comes after them.
        engine::Resources::instantiate("Maps/Alpha_Map_004/Track");
        grid = &engine::Resources::instantiate("Maps/Alpha_Map_004/CheckpointsAndStartpositions_Direction0");
        engine::Resources::setRoot(writeCarAssets());
        auto& container = engine.createObject("VehicleContainer: bench_car");
        auto& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, slot().position(), slot().rotation(), &container);
        car = &cage.addComponent<TimedCar>();
        // These fields are filled in before the first frame runs, because the car sets itself up
        // during the 25 frames below. The internal name equals the asset folder's name, bench_car.
        car->container = &container;
        car->visibleVehicle = cage.findChild("VisibleVehicle");
        car->internalName = "bench_car";
        car->mode = Vehicle::Mode::RACING;
        engine.runFrames(25);  // set up and settled on the grid
        car->input.acceleration_Raw = car->input.acceleration_Smoothed = 1.0f;
        car->input.turn = 0.2f;
    }
    // The root outlives this object, so without the reset the next fixture would look for the
    // track in the temporary folder and would also save that folder as its own root.
    ~OvalWithCar() { engine::Resources::setRoot(gameRoot); }

    const engine::Transform& slot() const { return grid->findChild("StartPositions/StartPosition_0")->transform(); }
    // Back to the grid now and then, so the figure stays one of driving on the road, walls included.
    void frame(int64_t i) {
        // With i counted from 0 the car goes back before frames 299, 599 and so on, never before
        // the first one. The respawn comes ahead of runFrame, so that frame already starts from
        // the grid.
        if (i % 300 == 299) car->Respawn(slot().position(), slot().rotation());
        engine.runFrame();
    }
};

void BM_DrivingStepOneCarOnTheOval(benchmark::State& state) {
    OvalWithCar oval;
    int64_t i = 0;
    for (auto _ : state) {
        // Cleared per iteration, so the time reported below belongs to this frame alone.
        oval.car->stepSeconds = 0.0;
        oval.frame(i++);
        // Only the car's own step is reported; the rest of the frame still runs but stays out of
        // the figure. This call goes with UseManualTime in the registration.
        state.SetIterationTime(oval.car->stepSeconds);
    }
    // Both checks turn the result into an error, so a cheap figure from a car that never drove is
    // not mistaken for a fast step.
    if (!oval.car->IsSetUp()) state.SkipWithError("the car did not set up");
    if (oval.car->rigidbody->position().y < -20.0f) state.SkipWithError("the car fell off the track");
    // Read once after the loop, so it tells whether a wheel touched the ground in the last frame,
    // not over the whole run.
    state.counters["grounded"] = oval.car->physicsState.wheelContacts.anyContact ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrivingStepOneCarOnTheOval)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameWithOneCarOnTheOval(benchmark::State& state) {
    OvalWithCar oval;
    int64_t i = 0;
    // Timed by the library's own clock, so the figure holds everything in the frame, the
    // occasional respawn included.
    for (auto _ : state) oval.frame(i++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithOneCarOnTheOval)->Unit(benchmark::kMicrosecond);

}  // namespace
