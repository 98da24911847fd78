// The race scene builder on a scene that breaks the naming rules, and with neighbours that never
// answer: broken names are logged and skipped, a sensor gap is reported at build time, and waits
// that cannot end give up with an error.
#include <gtest/gtest.h>

#include "core/CheckpointSensor.h"
#include "core/MultiplayerRace.h"
#include "engine/physics/BoxCollider.h"
#include "sim/core/RaceSceneSupport.h"

namespace {

using racescene_test::ErrorLog;
using racescene_test::FakeCamera;
using racescene_test::FakeRaceController;

// Registers a small scene with partly malformed object names, loads it with the fake race
// controller and camera in place, and checks what MapController makes of it. The first test hands
// over a race and reads back the cars, the sensor table, the ride points and the logged errors.
// The other two hold back something the builder waits for and run frames past a shortened limit.
// Error capture starts before the scene is loaded, and limits are set after loading because they
// belong to the newly loaded map controller.
constexpr const char* kScene = "MapController_BrokenNames";

class MapControllerMends : public racescene_test::RaceSceneFixture {
protected:
    MapControllerMends() {
        // This function runs at each load of the scene, twice in the link and clock test, so it
        // captures nothing and builds everything from the scene it is given.
        engine::SceneRegistry::add(kScene, [](engine::Scene& scene) {
            engine::Engine& e = engine::Engine::current();
            auto numbered = [&](engine::SceneObject& parent, const std::string& name, glm::vec3 at,
                                const char* tag = nullptr) -> engine::SceneObject& {
                auto& o = e.createObject(name, &parent);
                o.transform().setPosition(at);
                if (tag) o.setTag(tag);
                return o;
            };
            auto& grid = scene.createObject("StartPositions");
            numbered(grid, "StartPosition_0", {0, 1, 0});
            numbered(grid, "StartPosition_1", {4, 1, 0});
            numbered(grid, "StartPosition_x", {8, 1, 0});
            numbered(grid, "StartPosition_7", {12, 1, 0});
            numbered(grid, "Marker", {16, 1, 0});  // not a slot: ignored
            auto& sensors = scene.createObject("Checkpoints");
            // Indexes 0, 1 and 3 leave a gap at 2, and the second _1 is a duplicate. The last four
            // names each fail in their own way: one part too many, no number, a negative number,
            // and nothing after the underscore.
            for (const char* name : {"Checkpoint_0", "Checkpoint_1", "Checkpoint_3", "Checkpoint_1", "Checkpoint_A_B",
                                     "Checkpoint_x", "Checkpoint_-1", "Checkpoint_"}) {
                auto& s = numbered(sensors, name, {0, 0, 50}, "Checkpoint");
                s.addComponent<engine::BoxCollider>(glm::vec3(20, 8, 1)).setTrigger(true);
                s.addComponent<CheckpointSensor>();
            }
            auto& ride = scene.createObject("CameraRideCheckpoints");
            numbered(ride, "CameraRide_0", {0, 10, 0});
            numbered(ride, "CameraRide_2", {0, 12, 0});
            numbered(ride, "CameraRide_x", {0, 14, 0});
            numbered(ride, "CameraRide_9", {0, 16, 0});
            scene.createObject("MapController").addComponent<MapController>();
            // loadTrack looks up this object and the camera by name and uses them without a null
            // check, so both must exist even though they carry no component here.
            scene.createObject("RaceController");
            scene.createObject("MainCamera");
        });
    }
    // The registry outlives the fixture, so the scene is taken out again before another test can
    // register the same name.
    ~MapControllerMends() override { engine::SceneRegistry::remove(kScene); }
};

TEST_F(MapControllerMends, BrokenGridSensorAndRidePointNamesAreLoggedAndSkipped) {
    ErrorLog errors;
    loadTrack(kScene);
    // Slot 7 is out of range (five children), slot 2 was never read, slot 0 and 1 are fine.
    Race& race = singleplayerRace(AvailableMaps::NOT_SELECTED, RaceDirection::NORMAL,
                                  {player(0, 0), player(1, 1), player(2, 7), player(3, 2)});
    engine().runFrames(3);

    EXPECT_NE(carOf(race, 0), nullptr);
    EXPECT_NE(carOf(race, 1), nullptr);
    EXPECT_EQ(carOf(race, 2), nullptr);
    EXPECT_EQ(carOf(race, 3), nullptr);
    EXPECT_TRUE(map_->HasStartSlot(1));
    EXPECT_FALSE(map_->HasStartSlot(2));
    EXPECT_FALSE(map_->HasStartSlot(7));
    EXPECT_TRUE(errors.contains("\"StartPosition_x\""));
    EXPECT_TRUE(errors.contains("\"StartPosition_7\""));
    EXPECT_FALSE(errors.contains("Marker"));

    // Sensors 0, 1 and 3 count; both sensors named _1 get index 1, the first found is in the table.
    std::vector<int32_t> keys;
    // Comparing with a sorted list relies on the table being walked in ascending index order.
    for (const auto& [index, sensor] : race.checkpointSensors) keys.push_back(index);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 3}));
    int ones = 0;
    // Counted on the components, since the table has room for just one sensor per index.
    for (CheckpointSensor* s : engine().findComponents<CheckpointSensor>()) ones += s->GetIndex() == 1;
    EXPECT_EQ(ones, 2);
    EXPECT_TRUE(errors.contains("checkpoint sensor 2 is missing"));
    for (const char* bad : {"\"Checkpoint_A_B\"", "\"Checkpoint_x\"", "\"Checkpoint_-1\"", "\"Checkpoint_\""})
        EXPECT_TRUE(errors.contains(bad)) << bad;

    // Ride points 0 and 2 in their order; "x" and 9 (of four children) skipped.
    EXPECT_EQ(camera_->ride, (std::vector<glm::vec3>{{0, 10, 0}, {0, 12, 0}}));
    EXPECT_TRUE(errors.contains("\"CameraRide_x\""));
    EXPECT_TRUE(errors.contains("\"CameraRide_9\""));
    // Bad names cost only the objects that carry them; the race still gets its countdown.
    EXPECT_EQ(controller_->countdowns, 1);
}

TEST_F(MapControllerMends, ARaceThatNeverComesEndsTheWaitWithAnError) {
    ErrorLog errors;
    loadTrack(kScene);
    map_->waitLimit_s = 1.0;
    // The fake now answers null for the current race, although the next line does store one in it.
    controller_->raceVisible = false;
    singleplayerRace(AvailableMaps::NOT_SELECTED, RaceDirection::NORMAL, {player(0, 0)});
    // At 0.02 s a frame, 40 frames are 0.8 s, still inside the limit of 1 s; the 20 frames after
    // that bring it to 1.2 s.
    engine().runFrames(40);
    EXPECT_FALSE(errors.contains("gave up"));
    engine().runFrames(20);
    EXPECT_TRUE(errors.contains("gave up after 1 s waiting for the race controller's race"));
    // The camera is still handed its ride and mode.
    EXPECT_EQ(camera_->mode, RaceCameraMode::FOLLOW_TARGET_SMOOTH);
    EXPECT_EQ(controller_->countdowns, 0);
}

TEST_F(MapControllerMends, AMultiplayerRaceWithoutLinkOrClockSyncGivesUpWithoutReportingReady) {
    // The first pass has no link object at all. The second has one whose synced flag stays false,
    // so the builder gets past the link and stalls on the clocks.
    for (bool linkFound : {false, true}) {
        SCOPED_TRACE(linkFound);
        ErrorLog errors;
        loadTrack(kScene);
        map_->waitLimit_s = 1.0;
        map_->clockSyncWaitLimit_s = 1.0;
        if (linkFound) {
            engine().createObject("BluetoothConnection").addComponent<racescene_test::FakeLink>();
            // Creating the link object is not enough: the builder goes on waiting until this call
            // makes the link known to it.
            map_->InitConnectivity();
        }
        const RaceBuildInformation info(SingleMultiPlayerMode::Multiplayer, 1, GameMode::VERSUS, RaceDirection::NORMAL,
                                        AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
        controller_->race = MultiplayerRace::GenerateFromRaceBuildInformation(controller_, info, {player(0, 0)});
        // 80 frames are 1.6 s, past either limit of 1 s.
        engine().runFrames(80);
        EXPECT_TRUE(errors.contains(linkFound ? "waiting for the clock synchronisation" : "waiting for the Bluetooth link"));
        EXPECT_EQ(controller_->readyReports, 0);
    }
}

}  // namespace
