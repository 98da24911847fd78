// Cost of the other phone's car on this one: its physics step (the newest report taken and carried
// to the present, the 0.2 s aim simulated, the steering forces) on the test oval, fed a report
// every 100 ms over the in-memory link; and the simplified car model alone over one report's age.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/GameBoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/link/MemoryLinkPair.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnectionHooks.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EnemyControlMulti.h"
#include "multiplayer/EnemyStateSimulation.h"
#include "vehicles/VehicleCage.h"

namespace {

// The link object as a race sees it: connected, synchronised, the clocks 0 ms apart.
class BenchLink : public BluetoothConnectionHooks {
public:
    bool Connected() const override { return true; }
    bool Server() const override { return true; }
    bool TimeSyncFinished() const override { return true; }
    int64_t TimeSyncResult() const override { return 0; }
};

// Times the base class's fixed update from the inside, so the rest of the frame (other objects,
// physics, the sending of reports) stays out of the figure.
class TimedRemoteCar : public EnemyControlMulti {
public:
    // Adds up over steps until the caller sets it back to zero, so a frame with several fixed
    // steps would count them all.
    double stepSeconds = 0.0;
    void RunFixedUpdate() override {
        const auto start = std::chrono::steady_clock::now();
        EnemyControlMulti::RunFixedUpdate();
        stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// Member order matters: physics is built on the engine and is destroyed before it, while the link
// pair goes first of the three. The car and grid pointers own nothing; their objects belong to the
// engine.
struct OvalWithRemoteCar {
    engine::Engine engine;
    engine::PhysicsWorld physics{engine};
    engine::link::MemoryLinkPair pair;
    TimedRemoteCar* car = nullptr;
    engine::SceneObject* grid = nullptr;
    int32_t msgNr = 0;
    int64_t leg = 0;

    OvalWithRemoteCar() {
        // Logging is off so that writing messages does not enter the timings.
        engine::Log::setEnabled(false);
        game::registerGameContent();
        // The car's side of the link is the first end; the second plays the other phone. The
        // plugin is set before the connector is reset, so a connector made from then on finds this
        // pair.
        BluetoothAPI::SetPluginInstance(pair.first());
        Connectivity::BluetoothConnector::ResetInstance();
        // The second end must be a server before the first connects to its address.
        pair.second()->buildServer();
        pair.first()->connectToDevice(pair.second()->address(), 1);
        engine.createObject(BluetoothConnectionHooks::kObjectName).addComponent<BenchLink>();
        engine::Resources::instantiate("Maps/Alpha_Map_004/Track");
        // Must be set before slot() is called, which the cage's placement below already does.
        grid = &engine::Resources::instantiate("Maps/Alpha_Map_004/CheckpointsAndStartpositions_Direction0");
        auto& container = engine.createObject("VehicleContainer: compact_rally_car");
        auto& cage = engine::Resources::instantiate(VehicleCage::kTemplatePath, slot().position(), slot().rotation(), &container);
        car = &cage.addComponent<TimedRemoteCar>();
        // The car is wired up by hand after it is added, and before the first frame runs it.
        car->container = &container;
        car->visibleVehicle = cage.findChild("VisibleVehicle");
        car->internalName = "compact_rally_car";
        car->mode = Vehicle::Mode::RACING;
        // Settles the scene untimed: 25 steps of 0.02 s, half a second.
        engine.runFrames(25);
    }
    // Runs before the members are destroyed, so the global plugin pointer is cleared while the
    // pair it points to still exists.
    ~OvalWithRemoteCar() {
        car = nullptr;
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }

    // Needs grid to be set and to have this child, as neither is checked.
    const engine::Transform& slot() const { return grid->findChild("StartPositions/StartPosition_0")->transform(); }
    // The other car drives off the grid at 20 m/s along its heading, reporting every fifth step;
    // every 3 s it is back on the grid, so the figure stays one of driving on the road.
    void frame(int64_t i) {
        // 150 steps of 0.02 s make the 3 s leg.
        const int64_t step = i % 150;
        if (step == 0) {
            // Comes before the report of step 0, which names the same slot, so car and report
            // agree at the start of a leg.
            car->Respawn(slot().position(), slot().rotation());
            ++leg;
        }
        if (step % 5 == 0) {
            const glm::vec3 forward = slot().rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
            // Step 50 gives t = 1 s and a position 20 m ahead; the last report of a leg, at step
            // 145, lies 58 m out. The reported velocity is the same 20 m/s, so position and speed
            // fit together.
            const float t = static_cast<float>(step) * 0.02f;
            // Stamped with the current clock, which both sides share here, hence the zero offset
            // in BenchLink. The message number keeps rising across legs.
            MessageStructs::DrivingInfo02 report(engine::Clock::Now(), msgNr++, 0, static_cast<int32_t>(Vehicle::Mode::RACING),
                                                 slot().position() + forward * 20.0f * t, slot().rotation(), forward * 20.0f,
                                                 glm::vec3(0.0f), 1.0f, 0.0f, false, false);
            // Sent from the far end before the frame runs, so the report is on its way when the
            // car's step comes.
            pair.second()->sendMessage(MessageProcessingUtils::AppendKey(
                MessageStructs::keyByte(MessageStructs::Keys::DRIVING_INFO_2),
                MessageProcessingUtils::ConvertStructToByteArray(report)));
        }
        engine.runFrame();
    }
};

void BM_RemoteCarRacingStepOnTheOval(benchmark::State& state) {
    OvalWithRemoteCar oval;
    int64_t i = 0;
    for (auto _ : state) {
        // Cleared for each frame, so the iteration time set below covers this frame's step alone.
        oval.car->stepSeconds = 0.0;
        oval.frame(i++);
        state.SetIterationTime(oval.car->stepSeconds);
    }
    // Without a report the car would have nothing to follow, and the time would be that of a
    // different, idle step.
    if (!oval.car->HasReport()) state.SkipWithError("the remote car heard no report");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoteCarRacingStepOnTheOval)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RemoteCarModelTenSteps(benchmark::State& state) {
    Specification specs;
    specs.mass = 1200.0f;
    specs.maxSpeedForward = 30.0f;
    specs.maxSpeedBackward = 10.0f;
    specs.maxAccelerationForceForward = 6000.0f;
    specs.maxAccelerationForceBackward = 4000.0f;
    specs.maxBrakingForce = 9000.0f;
    for (auto _ : state) {
        // The start state is made afresh in every iteration, so each one simulates the same
        // stretch and no result feeds the next.
        glm::vec3 position(0.0f), velocity(0.0f, 0.0f, 20.0f), angularVelocity(0.0f, 0.3f, 0.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        // 0.2 s in steps of 0.02 s gives the ten steps; at 20 m/s that is about 4 m of travel.
        EnemyStateSimulation::Simulate(0.2f, 0.02f, position, rotation, velocity, angularVelocity, 1.0f, -1, 0.5f, specs,
                                       1917.69f, 2059.87f, 384.85f);
        benchmark::DoNotOptimize(position);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RemoteCarModelTenSteps)->Unit(benchmark::kNanosecond);

}  // namespace
