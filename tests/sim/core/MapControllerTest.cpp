// The race scene builder on Northern Hills: direction elements, grid, sensors and cars by race
// type, the camera hand-over, and the countdown or ready report that follows.
#include <gtest/gtest.h>

#include <set>

#include "core/CheckpointSensor.h"
#include "core/MultiplayerRace.h"
#include "core/TutorialRace.h"
#include "sim/core/RaceSceneSupport.h"
#include "vehicles/VehicleBaseControl.h"

namespace {

using racescene_test::RaceSceneFixture;
using Purpose = RaceParticipant::Purpose;

// Loads the real Northern Hills scenes with the fake race controller and camera in place, hands
// the controller a race and checks what MapController has built after a few frames. Each load
// comes first, because it sets controller_, camera_ and map_ anew and the race is stored in that
// controller. Results are read from three places: the race's sensors and vehicles, the values the
// fakes recorded, and the engine's objects. The builder works across frames, so a race or link
// handed over shows its effect only after frames have run.
class MapControllerTest : public RaceSceneFixture {
protected:
    // Where the slot put it; the car has settled a few centimetres onto the road since.
    void expectAtSlot(const VehicleBaseControl& car, size_t slot) const {
        const glm::vec3 p = car.rigidbody->position();
        EXPECT_NEAR(p.x, map_->startPositions[slot].x, 1e-3f);
        EXPECT_NEAR(p.z, map_->startPositions[slot].z, 1e-3f);
        EXPECT_NEAR(p.y, map_->startPositions[slot].y, 0.1f);
        // A quaternion and its negative describe the same rotation, so the dot product may come
        // out as 1 or -1 for equal headings; hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(car.rigidbody->rotation(), map_->startRotations[slot])), 1.0f, 1e-4f);
    }
};

TEST_F(MapControllerTest, HillsIsBuiltWithTheTemplatesOfTheChosenDirection) {
    for (RaceDirection direction : {RaceDirection::NORMAL, RaceDirection::REVERSED}) {
        const int d = static_cast<int>(direction);
        // The template names end in the direction's number, so this names the opposite set as long
        // as the two directions are 0 and 1.
        const int other = 1 - d;
        SCOPED_TRACE(d);
        loadTrack("Alpha_Map_005");
        Race& race = singleplayerRace(AvailableMaps::Hills, direction, {player(0, 0)});
        engine().runFrames(3);

        for (const char* element : {"GlobalElements_Direction", "CheckpointsAndStartpositions_Direction", "Items_Direction"}) {
            EXPECT_NE(engine().find(element + std::to_string(d)), nullptr) << element << d;
            EXPECT_EQ(engine().find(element + std::to_string(other)), nullptr) << element << other;
        }
        // Every sensor of the direction is numbered from its name and handed to the race.
        const auto sensors = engine().findAllWithTag("Checkpoint");
        // Equal sizes, together with each sensor being found under its own index below, mean that
        // no sensor is missing from the table and none has displaced another.
        ASSERT_EQ(race.checkpointSensors.size(), sensors.size());
        for (engine::SceneObject* s : sensors) {
            const int index = s->getComponent<CheckpointSensor>()->GetIndex();
            EXPECT_EQ(s->name(), "Checkpoint_" + std::to_string(index));
            EXPECT_EQ(race.checkpointSensors.at(index).get(), s);
        }
        // Indexes start at 0: twelve sensors, say, would give a last index of 11.
        EXPECT_EQ(race.LastCheckpointIndex(), static_cast<int>(sensors.size()) - 1);

        VehicleBaseControl* car = carOf(race, 0);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->IsSetUp());
        EXPECT_EQ(car->mode, VehicleMode::STANDING);
        EXPECT_EQ(car->raceParticipant, race.GetParticipantForID(0));
        EXPECT_EQ(car->object().layer(), engine::Layers::require("Player"));
        EXPECT_EQ(camera_->target, &car->object());
        EXPECT_EQ(camera_->offset, glm::vec2(6.0f, 2.5f));  // the car's camera offset
        EXPECT_EQ(camera_->mode, RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        EXPECT_GE(camera_->ride.size(), 3u);
        EXPECT_EQ(controller_->mapController, map_);
        EXPECT_EQ(controller_->countdowns, 1);
    }
}

TEST_F(MapControllerTest, TheTutorialLoadsOnlyTheGridAndItsCarRaces) {
    loadTrack("Alpha_Map_005_Tutorial");
    auto tutorial = TutorialRace::GenerateNew(controller_);
    // Taken before the move below, which empties the pointer but leaves the race itself where it
    // is, so the reference stays valid.
    Race& race = *tutorial;
    controller_->race = std::move(tutorial);
    engine().runFrames(3);
    EXPECT_EQ(engine().find("GlobalElements_Direction0"), nullptr);
    EXPECT_EQ(engine().find("Items_Direction0"), nullptr);
    EXPECT_NE(engine().find("CheckpointsAndStartpositions_Direction0"), nullptr);  // the grid comes with it
    EXPECT_TRUE(race.checkpointSensors.empty());
    VehicleBaseControl* car = carOf(race, 0);
    ASSERT_NE(car, nullptr);
    // The tutorial car is free to drive at once instead of standing for a countdown, which is why
    // none is started.
    EXPECT_EQ(car->mode, VehicleMode::RACING);
    EXPECT_NEAR(car->rigidbody->position().x, map_->startPositions[8].x, 1e-4f);  // its start position, 8
    EXPECT_NEAR(car->rigidbody->position().z, map_->startPositions[8].z, 1e-4f);
    EXPECT_EQ(controller_->countdowns, 0);
}

TEST_F(MapControllerTest, SingleplayerCarsStandInTheirStartPositionsMultiplayerCarsByID) {
    // Start positions deliberately differ from the ids, except for id 4. Id 0 must stand in slot
    // 3, so a builder that placed singleplayer cars by id would fail on the first car.
    const int startPositions[] = {3, 0, 5, 1, 4, 2};
    std::vector<GameParticipant> people;
    for (int id = 0; id < 6; ++id) people.push_back(player(id, startPositions[id]));

    loadTrack("Alpha_Map_005");
    Race& single = singleplayerRace(AvailableMaps::Hills, RaceDirection::NORMAL, people);
    engine().runFrames(2);
    // Asserted before the loop, which uses the start positions as indexes into the grid.
    ASSERT_EQ(map_->startPositions.size(), 12u);
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        VehicleBaseControl* car = carOf(single, id);
        ASSERT_NE(car, nullptr);
        const auto slot = static_cast<size_t>(startPositions[id]);
        expectAtSlot(*car, slot);
    }

    // A fresh scene with fresh fakes: the first race belonged to the previous controller, so
    // `single` must not be used from here on.
    loadTrack("Alpha_Map_005");
    auto& link = engine().createObject("BluetoothConnection").addComponent<racescene_test::FakeLink>();
    const RaceBuildInformation info(SingleMultiPlayerMode::Multiplayer, 1, GameMode::VERSUS, RaceDirection::NORMAL,
                                    AvailableMaps::Hills, AvailableKis::EASY);
    // The start positions are swapped against the ids, so a multiplayer car found in the slot of
    // its id cannot have been placed by start position.
    std::vector<GameParticipant> two{player(0, 1), player(1, 0)};
    auto multi = MultiplayerRace::GenerateFromRaceBuildInformation(controller_, info, two);
    Race& race = *multi;
    controller_->race = std::move(multi);
    engine().runFrames(5);
    EXPECT_EQ(carOf(race, 0), nullptr);  // nothing is built before the link is known
    map_->InitConnectivity();
    engine().runFrames(3);
    for (int id = 0; id < 2; ++id) {
        VehicleBaseControl* car = carOf(race, id);
        ASSERT_NE(car, nullptr);
        expectAtSlot(*car, static_cast<size_t>(id));
    }
    // Ready only once the clocks agree.
    EXPECT_EQ(controller_->readyReports, 0);
    link.synced = true;
    engine().runFrames(2);
    EXPECT_EQ(controller_->readyReports, 1);
    // In multiplayer the ready report takes the place of the countdown, which the builder must not
    // start itself.
    EXPECT_EQ(controller_->countdowns, 0);
}

TEST_F(MapControllerTest, TheAimMarkersFollowTheOtherCarsEstimateOnlyWhileSwitchedOn) {
    // No race is handed over here; the markers work without one.
    loadTrack("Alpha_Map_005");
    engine().runFrames(2);
    auto& now = engine().createObject("AimIndicator");
    auto& aimed = engine().createObject("AimIndicator2");
    map_->go1 = now.ref();
    map_->go2 = aimed.ref();
    map_->SetBluetoothAimIndicators(true);
    EXPECT_TRUE(now.activeSelf() && aimed.activeSelf());
    EXPECT_EQ(now.transform().position(), glm::vec3(0.0f)) << "no estimate yet: the markers stay where they were";
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f));
    // The first pose is meant for go2 and the second for go1: (4, 1, 9) must turn up on `aimed`
    // and (3, 1, 7) on `now`.
    controller_->aim = AimIndication{{4.0f, 1.0f, 9.0f}, turned, {3.0f, 1.0f, 7.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    // No frame runs before the checks, so the call itself has to fetch the estimate and move the
    // markers.
    map_->SetBluetoothAimIndicators(true);
    EXPECT_EQ(now.transform().position(), glm::vec3(3.0f, 1.0f, 7.0f));
    EXPECT_EQ(aimed.transform().position(), glm::vec3(4.0f, 1.0f, 9.0f));
    EXPECT_NEAR(std::abs(glm::dot(aimed.transform().rotation(), turned)), 1.0f, 1e-5f);
    map_->SetBluetoothAimIndicators(false);
    EXPECT_FALSE(now.activeSelf() || aimed.activeSelf());
}

TEST_F(MapControllerTest, CarsWhoseModelOrSlotIsMissingAreLeftOutAndTheRestIsBuilt) {
    racescene_test::ErrorLog errors;
    loadTrack("Alpha_Map_005");
    // Participants 0 and 1 are sound. Number 2 drives the forklift, whose model is damaged below,
    // and number 3 asks for slot 40 on a grid of 12.
    std::vector<GameParticipant> people{player(0, 0),
                                        GameParticipant(1, "KI", Purpose::ENEMY_SINGLE_KI, AvailableVehicles::SmallBus,
                                                        AvailabeMaterials::BLUE, 1),
                                        player(2, 2, AvailableVehicles::Forklift), player(3, 40)};
    // The forklift's folder lacks its chassis.
    namespace fs = std::filesystem;
    const fs::path forklift = assetsFolder() / "assets" / "Vehicles" / "Models" / "forklift";
    // The model folder is a link, and its target has to be read before the link is removed.
    const fs::path source = fs::read_symlink(forklift);
    // Removing a link leaves its target alone, so the real model stays whole. A plain folder takes
    // its place, filled with links to every entry but the chassis.
    fs::remove(forklift);
    fs::create_directory(forklift);
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Chassis.template.json") fs::create_symlink(entry.path(), forklift / entry.path().filename());

    Race& race = singleplayerRace(AvailableMaps::Hills, RaceDirection::NORMAL, people);
    engine().runFrames(3);
    EXPECT_NE(carOf(race, 0), nullptr);
    EXPECT_NE(carOf(race, 1), nullptr);  // the opponent, with its routes and policy
    EXPECT_EQ(carOf(race, 2), nullptr);
    EXPECT_EQ(carOf(race, 3), nullptr);
    EXPECT_TRUE(errors.contains("'Chassis'"));
    EXPECT_TRUE(errors.contains("no grid slot 40 for participant 3"));
    // Inactive objects are searched too, so a half-built car that was merely switched off would
    // also be found.
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: forklift"), nullptr);
    // The cars left out do not hold up the start for the others.
    EXPECT_EQ(controller_->countdowns, 1);
}

}  // namespace
