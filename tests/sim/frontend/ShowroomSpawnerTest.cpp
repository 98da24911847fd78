// The showroom's cars on the fixture car: the reduced assembly, repainting in place, the same
// model kept, the second car and its keys, and the cars' life across showroom scenes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "support/AssemblyFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleInformation.h"

namespace {

using V = AvailableVehicles;
using P = AvailabeMaterials;

// Expected body colours of the fixture car's red and gold paints. The tests compare them with
// exact equality, so they must match the fixture's materials digit for digit.
const glm::vec4 kRed(0.8f, 0.1f, 0.1f, 1.0f);
const glm::vec4 kGold(0.9f, 0.7f, 0.2f, 1.0f);
constexpr const char* kShowroom = "Alpha_Map_005_Showroom";
constexpr const char* kOtherShowroom = "Alpha_Map_006_Showroom";

// Takes the first renderer on the part or below it, switched-off objects included, because Total
// and LightsR are inactive and still have to be read. A null part or one without a renderer gives
// -1 in each channel, which equals neither kRed nor kGold, so the paint check fails instead of
// crashing.
glm::vec4 colourOf(const engine::SceneObject* part) {
    const auto* renderer = part ? part->getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    return renderer ? renderer->sharedMaterial()->colour : glm::vec4(-1.0f);
}

// Wires a spawner to scripted keys and to two label objects, with no showroom loaded. Each test
// opens its own stage, which lets the first one look at a car that has none yet.
class ShowroomSpawner : public testsupport::AssemblyFixture {
protected:
    ShowroomSpawner() {
        auto source = std::make_unique<engine::ScriptedInputSource>();
        // Kept before the move below: input_ owns the source from then on, and this raw pointer is
        // good only as long as input_ lives.
        keys_ = source.get();
        input_ = std::make_unique<engine::Input>(std::move(source));
        engine().addSystem(*input_);
        auto& object = engine().createObject(VehicleMenuConfigurationSpawner::kObjectName);
        spawner = &object.addComponent<VehicleMenuConfigurationSpawner>();
        auto& labels = engine().createObject("Labels");
        auto& mainLabel = engine().createObject("VehicleTextMainPlayer", &labels);
        auto& enemyLabel = engine().createObject("VehicleTextEnemy", &labels);
        text = &labels.addComponent<VehicleShworoomTextController>();
        text->canvasRectTransformMainPlayer = &mainLabel.addComponent<engine::RectTransform>();
        text->canvasRectTransformEnemy = &enemyLabel.addComponent<engine::RectTransform>();
        spawner->_vehicleShworoomTextController = text;
        // The 2.4 along x returns in the last test, both in the second car's position and in its
        // label's.
        spawner->spawnPositionMultiplayerEnemy = {2.4f, 1.0f, 0.0f};
    }
    // The engine refers to input_ without owning it. This body runs before the members are
    // destroyed, so the engine has let go of the input by the time it dies.
    ~ShowroomSpawner() override { engine().removeSystem(*input_); }

    // Additive loading leaves the earlier scenes in place, so a second showroom can be opened
    // before the first is unloaded.
    void openShowroom(const char* name) {
        engine::Scene& scene = engine().scenes().load(name, engine::LoadSceneMode::Additive);
        engine().scenes().setActiveScene(scene);
    }
    static const VehicleInformation& row(V model) { return VehicleDatabase::GetVehicleInformation(model); }
    // Treats frameCount as the number of the frame about to run. With frameCount 10 the key goes
    // down in frame 10 and up in frame 11, and frame 12 is left for the set-up.
    void releaseKeyNextFrame(engine::Key key) {
        const int64_t next = engine().time().frameCount;
        keys_->keyDown(next, key).keyUp(next + 1, key);
        engine().runFrames(3);  // down, up, and the new car's set-up
    }
    static glm::vec3 labelAt(engine::RectTransform* label) { return label->object().transform().localPosition(); }

    VehicleMenuConfigurationSpawner* spawner = nullptr;
    VehicleShworoomTextController* text = nullptr;
    engine::ScriptedInputSource* keys_ = nullptr;
    std::unique_ptr<engine::Input> input_;
    storage_test::LogCapture log;
};

TEST_F(ShowroomSpawner, TheCarWaitsForItsStageThenStandsInItsPaintWithoutSoundOrParticipant) {
    spawner->ChangeVehicleOfMainPlayer(row(V::CompactRallyCar), P::GOLD);
    VehicleBaseControl_ShowRoomVersion* car = spawner->vehicleMainPlayer.get();
    ASSERT_NE(car, nullptr);
    engine().runFrames(5);
    // No showroom yet: held where it was built instead of falling through the empty world.
    EXPECT_TRUE(car->rigidbody->isKinematic());
    // The tolerance is a tenth of a millimetre, so even a few frames of falling would show.
    EXPECT_NEAR(car->rigidbody->position().y, 1.0f, 1e-4f);

    openShowroom(kShowroom);
    // Long enough for the car to be released, drop from height 1 to the floor and come to rest on
    // its wheels.
    engine().runFrames(100);
    EXPECT_FALSE(car->rigidbody->isKinematic());
    EXPECT_TRUE(car->physicsState.wheelContacts.completeContact);
    EXPECT_NEAR(car->rigidbody->position().y, 0.0f, 0.05f);

    EXPECT_EQ(car->mode, VehicleMode::STANDING);
    EXPECT_EQ(car->raceParticipant, nullptr);
    // These fields stay null although the objects themselves exist under the car, merely switched
    // off, as the checks on Total and LightsR below show.
    EXPECT_EQ(car->totalGO, nullptr);
    EXPECT_EQ(car->lightsRear, nullptr);
    EXPECT_EQ(car->object().layer(), engine::Layers::require("Player"));
    // The true makes the search cover inactive children too, so a muted or hidden source would
    // also be found.
    EXPECT_TRUE(car->object().getComponentsInChildren<engine::AudioSource>(true).empty());
    EXPECT_FALSE(car->visibleVehicle->findChild("Total")->activeSelf());
    EXPECT_FALSE(car->chassisGO->findChild("LightsR")->activeSelf());
    // The wheels carry the body paint itself, not the gold paint's own wheel material.
    EXPECT_EQ(colourOf(car->chassisGO), kGold);
    for (auto* wheel : {car->actualWheelFL, car->actualWheelFR, car->actualWheelRL, car->actualWheelRR})
        EXPECT_EQ(colourOf(wheel), kGold);
}

TEST_F(ShowroomSpawner, ARepaintTouchesOnlyTheChassisAndWheelsAndTheSameModelKeepsItsObject) {
    openShowroom(kShowroom);
    spawner->ChangeVehicleOfMainPlayer(row(V::CompactRallyCar), P::GOLD);
    VehicleBaseControl_ShowRoomVersion* car = spawner->vehicleMainPlayer.get();
    ASSERT_NE(car, nullptr);
    // Lets the new car's set-up run before the reference colours are read.
    engine().runFrame();
    const glm::vec4 combined = colourOf(car->visibleVehicle->findChild("Total")->findChild("Total_LOD0"));
    const glm::vec4 lights = colourOf(car->chassisGO->findChild("LightsR"));

    // No frame runs between this call and the checks: a repaint takes effect within the call.
    spawner->ChangeMaterialOfMainPlayer(P::RED);
    EXPECT_EQ(colourOf(car->chassisGO), kRed);
    for (auto* wheel : {car->actualWheelFL, car->actualWheelFR, car->actualWheelRL, car->actualWheelRR})
        EXPECT_EQ(colourOf(wheel), kRed);
    EXPECT_EQ(colourOf(car->visibleVehicle->findChild("Total")->findChild("Total_LOD0")), combined);
    EXPECT_EQ(colourOf(car->chassisGO->findChild("LightsR")), lights);

    // The fixture car has no blue paint: said with its path, and the car stays red.
    spawner->ChangeMaterialOfMainPlayer(P::BLUE);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Vehicles/Models/compact_rally_car/Materials/Blue"));
    EXPECT_EQ(colourOf(car->chassisGO), kRed);

    // The same model again, whatever the paint: the same object, no rebuild.
    spawner->ChangeVehicleOfMainPlayer(row(V::CompactRallyCar), P::SILVER);
    engine().runFrame();
    // The silver asked for is dropped along with the rebuild, so a new paint on the same model has
    // to go through ChangeMaterialOfMainPlayer.
    EXPECT_EQ(spawner->vehicleMainPlayer.get(), car);
    EXPECT_EQ(colourOf(car->chassisGO), kRed);
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "VehicleMenuConfigurationSpawner: Same Vehicle no need to reload it"));

    // Another model replaces it, and the label moves to that model's height.
    spawner->ChangeVehicleOfMainPlayer(row(V::SteampunkCar), P::RED);
    engine().runFrame();
    // The container's name carries the model, and the search includes inactive objects, so an old
    // car that was only hidden would fail here.
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: compact_rally_car"), nullptr);
    ASSERT_NE(spawner->vehicleMainPlayer.get(), nullptr);
    EXPECT_EQ(spawner->vehicleMainPlayer->vehicleModel, V::SteampunkCar);
    EXPECT_EQ(labelAt(text->canvasRectTransformMainPlayer.get()), row(V::SteampunkCar).showroomTextPosition);
}

TEST_F(ShowroomSpawner, TheSecondCarComesWithCGoesWithHAndBothOutliveTheShowroomButNotTheMenu) {
    openShowroom(kShowroom);
    // There is no second car yet, so painting it must end in a logged error and nothing else.
    spawner->ChangeMaterialOfMultiplayerEnemy(P::BLUE);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Vehicle doesn't exist"));

    releaseKeyNextFrame(engine::Key::C);
    VehicleBaseControl_ShowRoomVersion* enemy = spawner->vehicleMultiplayerEnemy.get();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->rigidbody, nullptr);
    // Nothing was chosen for the second car, so this model and the red paint are the spawner's
    // defaults.
    EXPECT_EQ(enemy->vehicleModel, V::CompactRallyCar);
    EXPECT_EQ(colourOf(enemy->chassisGO), kRed);
    EXPECT_NEAR(enemy->rigidbody->position().x, 2.4f, 0.05f);
    // Only the sideways part of the spawn position is added: a text position (a, b, c) becomes (a
    // + 2.4, b, c), and the spawn height of 1 stays out.
    EXPECT_EQ(labelAt(text->canvasRectTransformEnemy.get()),
              row(V::CompactRallyCar).showroomTextPosition + glm::vec3(2.4f, 0.0f, 0.0f));
    releaseKeyNextFrame(engine::Key::H);
    EXPECT_EQ(spawner->vehicleMultiplayerEnemy.get(), nullptr);
    // No main car has been made in this test, so a container of this name could only be the second
    // car's.
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: compact_rally_car"), nullptr);

    // A track change swaps the stage under the cars; they stay.
    spawner->ChangeVehicleOfMainPlayer(row(V::SmallBus), P::RED);
    spawner->ShowMultiplayerEnemy();
    engine().runFrames(2);
    openShowroom(kOtherShowroom);
    // Unloaded only after the other showroom is open and active, so the cars are never without a
    // stage.
    engine().scenes().unload(kShowroom);
    engine().runFrames(50);
    ASSERT_NE(spawner->vehicleMainPlayer.get(), nullptr);
    ASSERT_NE(spawner->vehicleMultiplayerEnemy.get(), nullptr);
    // Full wheel contact after the swap shows the car resting on the new stage, not just still
    // existing.
    EXPECT_TRUE(spawner->vehicleMainPlayer->physicsState.wheelContacts.completeContact);

    // The menu goes: both cars go with it.
    spawner->object().destroy();
    // The cars are looked for after a frame has run, which gives the destruction time to be
    // carried out.
    engine().runFrame();
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: small_bus"), nullptr);
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: compact_rally_car"), nullptr);
}

}  // namespace
