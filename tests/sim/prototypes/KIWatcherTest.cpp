// The stall watcher on a parked test car beside a ring-shaped ideal line: no respawn before the
// first whole period, a respawn onto the line once stalled, none while the watcher moves.
#include "prototypes/KIWatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BezierCurve.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "opponents/EnemyControlKi.h"
#include "support/AssemblyFixture.h"
#include "unit/core/IdealLineTestSupport.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// Parks a car 20 m from the centre of a ring-shaped line of 50 m radius and lets a KIWatcher on a
// separate object decide whether it has stalled. The watcher judges by its own object's movement,
// not the car's, so a test can fake driving by moving that object alone. Init() hands over the car
// and the line before StartWatching() begins the periodic checks.
class KIWatcherTest : public testsupport::AssemblyFixture {
protected:
    KIWatcherTest() {
        ground(0.0f, {200.0f, 1.0f, 200.0f});
        line = idealline_test::build(idealline_test::ringKnots(8, 50.0f));
        car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            VehicleDatabase::AvailableVehicles::CompactRallyCar, {20.0f, 1.0f, 0.0f}, glm::quat(1, 0, 0, 0),
            RaceParticipant::Purpose::ENEMY_MULTI_KI, VehicleMaterialDatabase::AvailabeMaterials::BLUE, false,
            AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED));
        watcherObject = &engine().createObject("Watcher");
        watcherObject->transform().setPosition({20.0f, 1.0f, 0.0f});
        watcher = &watcherObject->addComponent<KIWatcher>();
        // A check comes once a second, and less than 2 m of movement between checks counts as
        // stalled.
        watcher->waitingTime = 1.0f;
        watcher->minDistance = 2.0f;
        steps(2);
    }
    // Height is left out, so about 20 means the car was left alone and about 50 means it was put
    // on the line.
    float carDistanceFromCentre() const {
        const glm::vec3 p = car->rigidbody->position();
        return glm::length(glm::vec2(p.x, p.z));
    }

    std::unique_ptr<BezierCurve> line;
    EnemyControlKi* car = nullptr;
    engine::SceneObject* watcherObject = nullptr;
    KIWatcher* watcher = nullptr;
};

TEST_F(KIWatcherTest, TheFirstCheckWaitsAWholePeriodThenAStalledCarGoesBackOnTheLine) {
    ASSERT_NE(car, nullptr);
    watcher->Init(car, line.get());
    watcher->StartWatching();
    steps(45);  // 0.9 s
    EXPECT_EQ(watcher->Respawns(), 0) << "checked at once, it compared the position with itself";
    EXPECT_NEAR(carDistanceFromCentre(), 20.0f, 1.0f);
    // 55 steps make 1.1 s: past the first check but well before the second at 2 s, hence exactly
    // one respawn.
    steps(10);
    EXPECT_EQ(watcher->Respawns(), 1);
    EXPECT_NEAR(carDistanceFromCentre(), 50.0f, 1.5f);
}

TEST_F(KIWatcherTest, AMovingWatcherLeavesItsCarWhereItIs) {
    watcher->Init(car, line.get());
    watcher->StartWatching();
    for (int i = 0; i < 150; ++i) {  // 3 s at 2.5 m/s
        // This adds up to 2.5 m per one-second period, just over the 2 m minimum, while the car
        // itself stays parked.
        watcherObject->transform().setPosition(watcherObject->transform().position() + glm::vec3(0, 0, 0.05f));
        steps(1);
    }
    EXPECT_EQ(watcher->Respawns(), 0);
    EXPECT_NEAR(carDistanceFromCentre(), 20.0f, 1.0f);
}

TEST_F(KIWatcherTest, StartingTwiceOrStoppingUnstartedIsAnError) {
    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& l) {
        if (level == engine::LogLevel::Error) errors.push_back(l);
    });
    watcher->Init(car, line.get());
    // The order matters: this stop comes before any start and gives the first error, and the
    // second start below gives the other.
    watcher->StopWatching();
    watcher->StartWatching();
    watcher->StartWatching();
    watcher->StopWatching();
    // Two whole periods: a routine that survived the stop would have respawned the parked car by
    // now.
    steps(100);
    // The capture writes into the local vector, so it is taken off before the vector goes.
    engine::Log::setCapture(nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"Didn't stop watching routine because it wasn't started yet",
                                                "Didn't start watching routine because it is already running"}));
    EXPECT_EQ(watcher->Respawns(), 0) << "stopped, it never checks";
}

}  // namespace
