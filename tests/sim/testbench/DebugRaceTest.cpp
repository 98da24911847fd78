// The developer's debug race and test car controls: the fake-sending player car's records reach
// the same-phone store of a test multiplayer race, a car without a race counts and drops them,
// a test-drive car is tuned from its test tuning, and the debug overlay lists its lines
// in order before and during a race.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/LocalTestKIRace.h"
#include "core/LocalTestMultiplayerRace.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "prototypes/KI_Checkpoint.h"
#include "prototypes/Test_KI.h"
#include "support/AssemblyFixture.h"
#include "testbench/DevRaceOptions.h"
#include "testbench/UI_Controller_Debug.h"
#include "vehicles/PlayerControlMultiFakeMessageSend.h"
#include "vehicles/PlayerControlTestDrive.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using Purpose = RaceParticipant::Purpose;

class DebugRaceTest : public testsupport::AssemblyFixture {
protected:
    // The options and overlay texts are static and outlive a test, so they are cleared here, which
    // also happens when an assertion ends the test early. Otherwise the next test in the same
    // process would start with this one's mode, lap count or test drivers.
    ~DebugRaceTest() override {
        DevRaceOptions::Reset();
        UI_Controller_Debug::ClearAllSomeTexts();
    }
    // Runs frames until some car of type T reports that it is set up, and returns the first one
    // found, or null after the given number of frames. At least one frame is run before the first
    // look, even if a car is ready already.
    template <class T>
    T* waitForCar(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine().runFrame();
            for (T* car : engine().findComponents<T>())
                if (car->IsSetUp()) return car;
        }
        return nullptr;
    }
    // Call only after loading a scene with a "RaceController" object, as the lookup is
    // dereferenced directly.
    RaceController& raceController() {
        return *engine().find("RaceController")->getComponent<RaceController>();
    }
    // Keeps the display order and drops the values, so line order can be compared without
    // depending on changing figures such as FPS.
    static std::vector<std::string> keys(const UI_Controller_Debug& overlay) {
        std::vector<std::string> out;
        for (const auto& [key, value] : overlay.ToDisplay()) out.push_back(key);
        return out;
    }
};

TEST_F(DebugRaceTest, FakeSentRecordsReachTheSamePhoneStoreOfATestMultiplayerRace) {
    // Set before the load, because the race is chosen while the scene is built. Without it the
    // same track gives a LocalTestKIRace, as the last test shows.
    DevRaceOptions::mode = SingleMultiPlayerMode::Map_Testing_Multi;
    engine().scenes().load("Alpha_Map_004");
    auto* car = waitForCar<PlayerControlMultiFakeMessageSend>(400);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(dynamic_cast<LocalTestMultiplayerRace*>(raceController().currentRace()), nullptr);
    EXPECT_EQ(car->raceParticipant->purpose, Purpose::PLAYER_MULTI_FAKE_SENDING);

    // This is the number the next record will carry. If it is 7 here, the first frame of the loop
    // sends record 7 and the second record 8.
    const int32_t first = car->msgNr;
    for (int frame = 0; frame < 40; ++frame) {
        engine().runFrame();
        const auto& record = car->LastRecord();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->msgNr, first + frame) << "one record per rendered frame";
        EXPECT_EQ(record->raceID, 0);
        EXPECT_GE(car->LastDelay(), 50);
        EXPECT_LE(car->LastDelay(), 150);
        // Compared without tolerance: the record must hold the very state the car has at the end
        // of the same frame, not that of a step earlier.
        EXPECT_EQ(record->position, car->rigidbody->object().transform().position());
        EXPECT_EQ(record->velocity, car->rigidbody->velocity());
        EXPECT_EQ(record->input_Turn, car->input.turn);
        EXPECT_EQ(record->input_Acceleration_Raw, car->input.acceleration_Raw);
        EXPECT_EQ(record->mode, static_cast<int32_t>(car->mode));
    }
    // No record may be lost while a race is there to take them; the next test checks the opposite
    // case.
    EXPECT_EQ(car->Dropped(), 0);
    // The remote car of the same phone is offered the newest record that has come through its delay.
    EXPECT_TRUE(raceController().CanFetchSimulatedDrivingInformation());
    const auto handedBack = raceController().GetLatestDrivingInfo();
    // The last record sent is first + 39, so the bounds accept first + 31 to first + 39: the
    // newest delivered record may lag by up to eight frames.
    EXPECT_GT(handedBack.msgNr, first + 30);
    EXPECT_LT(handedBack.msgNr, first + 40);
}

TEST_F(DebugRaceTest, WithoutARaceRecordsAreCountedAndDropped) {
    // No scene is loaded, so there is no race to hand records to. The purpose argument decides the
    // control class of the car, which the cast below verifies.
    VehicleBaseControl* spawned = VehicleSpawner::SpawnVehicle(
        AvailableVehicles::CompactRallyCar, {0, 1, 0}, glm::quat(1, 0, 0, 0), Purpose::PLAYER_MULTI_FAKE_SENDING,
        AvailabeMaterials::RED, false, AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED);
    auto* car = dynamic_cast<PlayerControlMultiFakeMessageSend*>(spawned);
    ASSERT_NE(car, nullptr);
    engine().runFrames(5);
    ASSERT_TRUE(car->LastRecord());
    // The counter has already moved past the last record: with last record 3 it stands at 4.
    EXPECT_EQ(car->msgNr, car->LastRecord()->msgNr + 1);
    // Five frames must give at least four records, which leaves one frame for setting up.
    EXPECT_GE(car->msgNr, 4);
    // Numbering starts at 0, so the counter is also the number of records made. Equality means
    // that every one was dropped: at 4, those are records 0 to 3.
    EXPECT_EQ(car->Dropped(), car->msgNr);
    EXPECT_EQ(car->HandedOn(), 0);
}

TEST_F(DebugRaceTest, ATestDriveCarIsTunedFromItsTestSpecification) {
    VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
        AvailableVehicles::CompactRallyCar, {0, 1, 0}, glm::quat(1, 0, 0, 0), Purpose::PLAYER_TESTDRIVE,
        AvailabeMaterials::RED, false, AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED);
    ASSERT_NE(dynamic_cast<PlayerControlTestDrive*>(car), nullptr);
    // A single frame has to be enough for the set-up, which is asserted before the tuned values
    // are read.
    engine().runFrame();
    ASSERT_TRUE(car->IsSetUp());
    // The fixture car's test tuning: 1450 kg and 27 m/s against 1200 kg and 30 m/s.
    EXPECT_FLOAT_EQ(car->rigidbody->mass(), 1450.0f);
    // The mass is checked on the rigid body and in the specification, so the test values must have
    // reached the physics as well as the car's own data.
    EXPECT_FLOAT_EQ(car->specsOriginal.mass, 1450.0f);
    EXPECT_FLOAT_EQ(car->specsOriginal.maxSpeedForward, 27.0f);
    EXPECT_EQ(car->specsOriginal.purpose, "test car with a test load");
}

TEST_F(DebugRaceTest, OverlayLinesInOrderBeforeAndDuringARace) {
    engine().scenes().load(UI_Controller_Debug::kSceneName);
    engine().runFrame();
    auto* overlay = engine().findComponent<UI_Controller_Debug>();
    ASSERT_NE(overlay, nullptr);
    const std::vector<std::string> infos{"Some Info 00", "Some Info 01", "Some Info 02",
                                         "Some Info 03", "Some Info 04", "Some Info 05"};
    std::vector<std::string> before{"Catching Up Enabled", "FPS"};
    before.insert(before.end(), infos.begin(), infos.end());
    EXPECT_EQ(keys(*overlay), before);
    EXPECT_EQ(overlay->ToDisplay()[0].second, "") << "no race: no value";
    // The 24 characters are the 19 of the key, the 3 of " = ", no value, then the line break and
    // the space that starts the next line.
    EXPECT_EQ(overlay->TextToDisplay().substr(0, 24), "Catching Up Enabled = \n ");

    engine().scenes().load("Alpha_Map_004");
    // Additive, so that the overlay joins the race scene instead of replacing it.
    engine().scenes().load(UI_Controller_Debug::kSceneName, engine::LoadSceneMode::Additive);
    ASSERT_NE(waitForCar<PlayerControlMultiFakeMessageSend>(400), nullptr);
    engine().runFrame();
    // Looked up again because the overlay found earlier belonged to the scene that the track load
    // replaced.
    overlay = engine().findComponent<UI_Controller_Debug>();
    ASSERT_NE(overlay, nullptr);
    std::vector<std::string> during{"Drifting", "IS ON ASPHALT", "ANGULAR VEL", "Catching Up Enabled", "FPS"};
    during.insert(during.end(), infos.begin(), infos.end());
    EXPECT_EQ(keys(*overlay), during);
    // Three car lines now come first, which moves this entry from index 0 to index 3.
    EXPECT_EQ(overlay->ToDisplay()[3].second, "False") << "the test race does not catch up";
    EXPECT_EQ(overlay->ToDisplay().back().second, "Checkpoints set");
}

}  // namespace

// Test drivers replace the player, the build collects the track's route checkpoints for them alone,
// and they drive the oval's lap on them.
TEST_F(DebugRaceTest, TestDriversLapTheOvalOnItsRouteCheckpoints) {
    // Both options must be set before the load, since the race's participants are created from
    // them as it is built.
    DevRaceOptions::testDrivers = 2;
    DevRaceOptions::laps = 1;
    engine().scenes().load("Alpha_Map_004");
    ASSERT_NE(waitForCar<Test_KI>(400), nullptr);
    auto* race = dynamic_cast<LocalTestKIRace*>(raceController().currentRace());
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->Participants().size(), 2u);
    const AvailableVehicles cars[] = {AvailableVehicles::CompactRallyCar, AvailableVehicles::LuxuryLimousine};
    for (size_t i = 0; i < 2; ++i) {
        const RaceParticipant& p = *race->Participants()[i];
        EXPECT_EQ(p.ID, static_cast<int32_t>(i));
        EXPECT_EQ(p.purpose, Purpose::PLAYER_ENEMY_TEST);
        EXPECT_EQ(p.selectedVehicle, cars[i]) << "the offered cars in catalogue order";
        EXPECT_EQ(p.selectedVehicleMaterial, AvailabeMaterials::BLUE);
    }
    ASSERT_GT(race->checkpointKISensors.size(), 8u);
    for (const auto& [index, list] : race->checkpointKISensors) {
        ASSERT_FALSE(list.empty());
        ASSERT_NE(list[0].get(), nullptr) << index;
        EXPECT_NE(list[0]->GetTarget(), nullptr);
    }
    int frames = 0;
    // Evaluated afresh on each call. It would be true for an empty list of participants, which the
    // size assertion above rules out.
    const auto finished = [&] {
        for (const auto& p : race->Participants())
            if (p->raceState != RaceParticipant::State::IN_FINISH) return false;
        return true;
    };
    // The frame limit keeps a stuck driver from hanging the test. At 20 ms a frame, 3500 frames
    // are the 70 s named below.
    while (!finished() && frames < 3500) {
        engine().runFrame();
        ++frames;
    }
    // Asked again because the loop may have ended on either condition; a finish on the very last
    // frame still counts.
    EXPECT_TRUE(finished()) << "one lap of the oval within 70 s of game time";
}

TEST_F(DebugRaceTest, TheOpponentsDebugRaceCarriesNoRouteCheckpoints) {
    engine().scenes().load("Alpha_Map_004");
    // The build needs time to run, since finding no checkpoints right after the load would prove
    // nothing.
    for (int i = 0; i < 60; ++i) engine().runFrame();
    ASSERT_NE(dynamic_cast<LocalTestKIRace*>(raceController().currentRace()), nullptr);
    // Both places are checked: the race has collected no route checkpoints, and the scene holds no
    // objects tagged as such.
    EXPECT_TRUE(raceController().currentRace()->checkpointKISensors.empty());
    EXPECT_TRUE(engine().findAllWithTag("KI_Checkpoint").empty());
}
