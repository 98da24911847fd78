// Assembling a car from the cage and its model folder: parts, paint, wheels, layers and the
// control by purpose; a failed assembly leaves nothing in the scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "support/AssemblyFixture.h"
#include "engine/ml/BehaviourParameters.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/MainKiInference.h"
#include "opponents/MainKiTraining.h"
#include "prototypes/LostKI.h"
#include "multiplayer/EnemyControlMulti.h"
#include "vehicles/PlayerControlMulti.h"
#include "vehicles/PlayerControlSingle.h"
#include "vehicles/VehicleAssemblyError.h"
#include "vehicles/VehiclePurposes.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using Purpose = RaceParticipant::Purpose;
using V = AvailableVehicles;
using P = AvailabeMaterials;

// Spawns cars through VehicleSpawner from a temporary assets folder and inspects the tree of
// objects that comes back: parents, names, layers, colours and the control or agent attached. The
// colours here are the expected paints, compared with what colourOf() reads from a part's
// renderer. Successful builds are checked largely before any frame runs, since assembly is
// complete when the call returns and only the car's set-up waits for the first frame. Failure
// tests damage a model folder or pass values without a table row, then use the container's name to
// show that nothing was left behind.
const glm::vec4 kRed(0.8f, 0.1f, 0.1f, 1.0f);
const glm::vec4 kSilver(0.75f, 0.75f, 0.78f, 1.0f);
const glm::vec4 kGold(0.9f, 0.7f, 0.2f, 1.0f);
// Gold brings a separate paint for wheels, and the airplane's propeller takes it too.
const glm::vec4 kGoldWheels(0.2f, 0.2f, 0.2f, 1.0f);

class VehicleSpawnerTest : public testsupport::AssemblyFixture {
protected:
    // Shortens the full call for tests that need neither an opponent type nor a map; those that do
    // call VehicleSpawner directly.
    VehicleBaseControl* spawn(V car, Purpose purpose = Purpose::PLAYER_SINGLE, P paint = P::RED,
                              glm::vec3 position = {0, 1, 0}) {
        return VehicleSpawner::SpawnVehicle(car, position, glm::quat(1, 0, 0, 0), purpose, paint, true,
                                            AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED);
    }
    // A missing part or renderer gives -1 in every channel, which matches no expected paint, so
    // the comparison fails with a message instead of crashing.
    static glm::vec4 colourOf(const engine::SceneObject* part) {
        const auto* renderer = part ? part->getComponentInChildren<engine::MeshRenderer>(true) : nullptr;
        return renderer ? renderer->sharedMaterial()->colour : glm::vec4(-1.0f);
    }
    // A model folder that is the fixture car without one of its parts.
    void modelWithout(const std::string& internalName, const std::string& missingFile) {
        namespace fs = std::filesystem;
        // The model folder must still be a link, so this works once per model and test. Its target
        // is read before the link is removed; removing a link leaves the folder behind it
        // untouched. A real folder then takes its place, filled with links to all entries but the
        // missing one, which relies on the target being an absolute path.
        const fs::path folder = assetsFolder() / "assets" / "Vehicles" / "Models" / internalName;
        const fs::path source = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(source))
            if (entry.path().filename() != missingFile) fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    // Looks for a container of every car in the catalogue, inactive ones included, so a half-built
    // car that was merely hidden is found too.
    bool anyContainer() const {
        for (const auto& row : VehicleDatabase::GetAllVehicleInformations())
            if (engine_->findIncludingInactive("VehicleContainer: " + row.vehicleInternalName)) return true;
        return false;
    }
};

TEST_F(VehicleSpawnerTest, EveryPurposeHasItsLayerControlAndAgentObjects) {
    struct Row {
        Purpose purpose;
        const char* layer;
        const char* control;
        const char* agent;
    };
    // An empty agent means that no agent objects are added. Being driven by the agent control does
    // not settle the layer: training and lost cars are on the player's, and the multiplayer
    // opponent has that control but no agent.
    const Row rows[] = {
        {Purpose::PLAYER_TESTDRIVE, "Player", "PlayerControlTestDrive", ""},
        {Purpose::PLAYER_SINGLE, "Player", "PlayerControlSingle", ""},
        {Purpose::ENEMY_SINGLE_KI_TRAINING_V8, "Player", "EnemyControlKi", "ML-KI/ML-Wrapper/AgentV8/AV8_ML-Wrapper"},
        {Purpose::LOST_KI, "Player", "EnemyControlKi", "ML-KI/ML-Wrapper/LostKi/LostKi-Wrapper"},
        {Purpose::ENEMY_SINGLE_KI, "Enemy", "EnemyControlKi", "ML-KI/ML-Wrapper/KISystem/KISystem"},
        {Purpose::PLAYER_MULTI, "Player", "PlayerControlMulti", ""},
        {Purpose::PLAYER_MULTI_FAKE_SENDING, "Player", "PlayerControlMultiFakeMessageSend", ""},
        {Purpose::PLAYER_ENEMY_TEST, "Enemy", "Test_KI", ""},
        {Purpose::ENEMY_MULTI_HUMAN, "Enemy", "EnemyControlMulti", ""},
        {Purpose::ENEMY_MULTI_KI, "Enemy", "EnemyControlKi", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(enumName(row.purpose));
        const auto found = VehiclePurposes::For(row.purpose);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->layer, row.layer);
        EXPECT_EQ(found->controlClass, row.control);
        EXPECT_EQ(found->agentTemplate, row.agent);
    }
    EXPECT_FALSE(VehiclePurposes::For(Purpose::NONE).has_value());
    // A number outside the enum must give an empty result, just like NONE, and not some default
    // row.
    EXPECT_FALSE(VehiclePurposes::For(static_cast<Purpose>(42)).has_value());
}

TEST_F(VehicleSpawnerTest, APlayerCarIsBuiltFromItsModelFolderPaintedAndReadyToRace) {
    // The position differs from the helper's default, so the check further down shows that it was
    // really passed on.
    VehicleBaseControl* car = spawn(V::CompactRallyCar, Purpose::PLAYER_SINGLE, P::RED, {3, 1, 7});
    ASSERT_NE(car, nullptr);
    // The cast proves the class of the control that was attached, which the base pointer alone
    // does not show.
    ASSERT_NE(dynamic_cast<PlayerControlSingle*>(car), nullptr);
    engine::SceneObject* container = engine().find("VehicleContainer: compact_rally_car");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(car->container, container);
    EXPECT_EQ(car->object().parent(), container);
    EXPECT_EQ(car->transform().position(), glm::vec3(3, 1, 7));
    EXPECT_EQ(car->internalName, "compact_rally_car");
    EXPECT_EQ(car->vehicleModel, V::CompactRallyCar);
    // The mode is already set by assembly, before the car has run a single frame.
    EXPECT_EQ(car->mode, Vehicle::Mode::RACING);

    ASSERT_NE(car->chassisGO, nullptr);
    EXPECT_EQ(car->chassisGO->name(), "Chassis");
    EXPECT_EQ(car->chassisGO->parent(), car->visibleVehicle);
    ASSERT_NE(car->totalGO, nullptr);
    EXPECT_EQ(car->totalGO->name(), "Total");
    ASSERT_NE(car->lightsRear, nullptr);
    EXPECT_EQ(car->lightsRear->name(), "LightsR");
    EXPECT_EQ(car->lightsRear->parent(), car->chassisGO);
    // The rear lights are built but switched off.
    EXPECT_FALSE(car->lightsRear->activeSelf());

    const int player = engine::Layers::require("Player");
    for (const engine::SceneObject* o :
         {&car->object(), car->object().findChild("PhysicsModel"), car->chassisGO, car->totalGO})
        EXPECT_EQ(o->layer(), player) << o->name();

    EXPECT_EQ(colourOf(car->chassisGO), kRed);
    // The combined model has three levels of detail, and paint missed on one would show as a
    // colour change with distance.
    for (const char* lod : {"Total_LOD0", "Total_LOD1", "Total_LOD2"}) EXPECT_EQ(colourOf(car->totalGO->findChild(lod)), kRed) << lod;
    for (engine::SceneObject* wheel : {car->actualWheelFL, car->actualWheelFR, car->actualWheelRL, car->actualWheelRR}) {
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(colourOf(wheel), kRed);
    }
    // Each wheel hangs in the container of its own corner, while the names show one template
    // serving the front wheels and another the rear.
    EXPECT_EQ(car->actualWheelFL->parent(), car->wheelContainerFL);
    EXPECT_EQ(car->actualWheelRR->parent(), car->wheelContainerRR);
    EXPECT_EQ(car->actualWheelFL->name(), "Wheel_F");
    EXPECT_EQ(car->actualWheelRL->name(), "Wheel_R");
    EXPECT_EQ(car->actualPropellor, nullptr);

    // In these names 0 is the left side and 1 the right, so RR must be the emitter with 1 and
    // Rear.
    EXPECT_EQ(car->smokeDrift_L, car->visibleVehicle->findChild("SmokeEmitter0"));
    EXPECT_EQ(car->smokeGrass_RR, car->visibleVehicle->findChild("SmokeEmitter1GrassRear"));
    EXPECT_EQ(car->smokeExplosion, car->visibleVehicle->findChild("ExplosionEmitter"));

    engine().runFrame();
    EXPECT_TRUE(car->IsSetUp());
}

TEST_F(VehicleSpawnerTest, WheelsAndPropellerFollowTheModel) {
    // Silver without a wheel paint of its own: the wheels are silver too.
    VehicleBaseControl* silver = spawn(V::CompactRallyCar, Purpose::PLAYER_SINGLE, P::SILVER);
    ASSERT_NE(silver, nullptr);
    EXPECT_EQ(colourOf(silver->chassisGO), kSilver);
    EXPECT_EQ(colourOf(silver->actualWheelRL), kSilver);
    // Gold has one.
    VehicleBaseControl* gold = spawn(V::LuxuryLimousine, Purpose::PLAYER_SINGLE, P::GOLD);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(colourOf(gold->chassisGO), kGold);
    EXPECT_EQ(colourOf(gold->actualWheelFR), kGoldWheels);

    VehicleBaseControl* levitating = spawn(V::LevitatingCar);
    ASSERT_NE(levitating, nullptr);
    // The containers belong to the cage and exist for every car; a model without wheels just
    // leaves them empty.
    EXPECT_NE(levitating->wheelContainerFL, nullptr);
    EXPECT_EQ(levitating->actualWheelFL, nullptr);
    EXPECT_EQ(levitating->wheelContainerFL->childCount(), 0u);
    EXPECT_EQ(levitating->actualPropellor, nullptr);

    VehicleBaseControl* airplane = spawn(V::Airplane, Purpose::PLAYER_SINGLE, P::GOLD);
    ASSERT_NE(airplane, nullptr);
    EXPECT_EQ(airplane->actualWheelFL, nullptr);
    ASSERT_NE(airplane->actualPropellor, nullptr);
    // The propeller is attached to the chassis, while propellorContainer is a separate anchor
    // under the visible body.
    EXPECT_EQ(airplane->actualPropellor->parent(), airplane->chassisGO);
    EXPECT_EQ(airplane->propellorContainer, airplane->visibleVehicle->findChild("PropellorContainer"));
    EXPECT_EQ(colourOf(airplane->actualPropellor), kGoldWheels);
}

TEST_F(VehicleSpawnerTest, LayersGoToTheRootTheBodyTheChassisAndTheCombinedModelOnly) {
    VehicleBaseControl* car = spawn(V::CompactRallyCar);
    ASSERT_NE(car, nullptr);
    // The car was spawned on the player's layer, so finding the enemy's afterwards proves that
    // this call set it. The final false selects the enemy layer.
    VehicleSpawner::AssignLayers(car->object(), car->chassisGO, car->totalGO, false);
    const int enemy = engine::Layers::require("Enemy");
    EXPECT_EQ(car->object().layer(), enemy);
    EXPECT_EQ(car->object().findChild("PhysicsModel")->layer(), enemy);
    EXPECT_EQ(car->chassisGO->layer(), enemy);
    EXPECT_EQ(car->totalGO->layer(), enemy);
    // The wheels are left out on purpose, which is why the layer is not applied to the whole tree.
    EXPECT_NE(car->actualWheelFL->layer(), enemy);
}

TEST_F(VehicleSpawnerTest, TwoPlayerCarsGetTheirControlsLayersAndInertia) {
    engine().runFrames(1);
    VehicleBaseControl* own = spawn(V::CompactRallyCar, Purpose::PLAYER_MULTI);
    VehicleBaseControl* remote = spawn(V::CompactRallyCar, Purpose::ENEMY_MULTI_HUMAN, P::BLUE, {6, 1, 0});
    ASSERT_NE(dynamic_cast<PlayerControlMulti*>(own), nullptr);
    ASSERT_NE(dynamic_cast<EnemyControlMulti*>(remote), nullptr);
    // Inertia is applied when set-up runs, so it can be read only after a frame.
    engine().runFrames(2);
    EXPECT_EQ(own->object().layer(), engine::Layers::require("Player"));
    EXPECT_EQ(remote->object().layer(), engine::Layers::require("Enemy"));
    // The remote car turns on a far lighter yaw inertia: it is steered by torque toward its aim.
    EXPECT_NEAR(own->rigidbody->inertiaTensor().y, 10299.351f, 0.01f);
    // Exactly a fifth of the other car's value: 10299.35 / 5 = 2059.87.
    EXPECT_NEAR(remote->rigidbody->inertiaTensor().y, 2059.87f, 0.01f);
    EXPECT_NEAR(remote->rigidbody->centerOfMass().y, 0.7f, 1e-4f);
}

TEST_F(VehicleSpawnerTest, OpponentCarsGetTheAgentControlAndTheRaceOpponentItsKiSystem) {
    for (Purpose purpose : {Purpose::ENEMY_SINGLE_KI, Purpose::ENEMY_MULTI_KI}) {
        SCOPED_TRACE(enumName(purpose));
        // Casting a null pointer gives null again, so the one assertion below covers a failed
        // spawn as well as a wrong control class.
        auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            V::SmallBus, {3, 1, 4}, glm::quat(1, 0, 0, 0), purpose, P::BLUE, true, AvailableKis::HARD, AvailableMaps::Port));
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->kiType, AvailableKis::HARD);
        EXPECT_EQ(car->map, AvailableMaps::Port);
        EXPECT_EQ(car->object().layer(), engine::Layers::require("Enemy"));
        // Both purposes give the same control, but only the single race opponent gets the KI
        // system; the multiplayer one must come without it.
        if (purpose == Purpose::ENEMY_SINGLE_KI) {
            ASSERT_NE(car->kiSystem, nullptr);
            EXPECT_EQ(car->kiSystem->parent(), car->container);
            engine::SceneObject* wrapper = car->kiSystem->findChild("AV8_ML-Wrapper");
            ASSERT_NE(wrapper, nullptr);
            auto* agent = wrapper->getComponent<MainKiInference>();
            ASSERT_NE(agent, nullptr);
            // The agent needs its car from the start, so assembly has to set this link.
            EXPECT_EQ(agent->enemyControlKi, car);
            // The model arrives with the scene builder's Init; the behaviour is inference only from the start.
            EXPECT_EQ(agent->behaviourParameters().behaviourName(), "AgentV8");
            EXPECT_EQ(agent->behaviourParameters().model(), nullptr);
            EXPECT_EQ(agent->behaviourParameters().behaviourType(), engine::BehaviourType::InferenceOnly);
        } else {
            EXPECT_EQ(car->kiSystem, nullptr);
        }
        EXPECT_EQ(car->mlWrapper, nullptr);
        // Destroying the container takes the whole car away, and the frame lets that happen before
        // the second purpose spawns at the same spot.
        car->container->destroy();
        engine().runFrame();
    }
}

TEST_F(VehicleSpawnerTest, TheTrainingCarGetsItsAgentOnTheTrainingWrapperWithoutAModel) {
    auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
        V::SmallBus, {3, 1, 4}, glm::quat(1, 0, 0, 0), Purpose::ENEMY_SINGLE_KI_TRAINING_V8, P::BLUE, false,
        AvailableKis::HARD, AvailableMaps::Hills));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->kiSystem, nullptr);
    // The training agent is found through mlWrapper and sits beside the car under the container,
    // whereas the race opponent's is inside kiSystem.
    ASSERT_NE(car->mlWrapper, nullptr);
    EXPECT_EQ(car->mlWrapper->name(), "AV8_ML-Wrapper");
    EXPECT_EQ(car->mlWrapper->parent(), car->container);
    auto* agent = car->mlWrapper->getComponent<MainKiTraining>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->enemyControlKi, car);
    EXPECT_EQ(agent->behaviourParameters().behaviourName(), "AgentV8");
    EXPECT_EQ(agent->behaviourParameters().model(), nullptr);
    EXPECT_EQ(car->object().layer(), engine::Layers::require("Player"));
}

TEST_F(VehicleSpawnerTest, ALostCarGetsTheAgentControlAndTheRecoveryAgentBesideIt) {
    auto* car = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
        V::CompactRallyCar, {3, 1, 4}, glm::quat(1, 0, 0, 0), Purpose::LOST_KI, P::BLUE, false,
        AvailableKis::NOT_SELECTED, AvailableMaps::Hills));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->object().layer(), engine::Layers::require("Player"));
    EXPECT_EQ(car->kiSystem, nullptr);
    ASSERT_NE(car->lostKiWrapper, nullptr);
    EXPECT_EQ(car->lostKiWrapper->parent(), car->container);
    auto* agent = car->lostKiWrapper->getComponent<LostKI>();
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->_enemyControlKi, car);
    EXPECT_EQ(agent->behaviourParameters().behaviourName(), "lost_ki_v1.0.0");
    EXPECT_EQ(agent->behaviourParameters().vectorObservationSize(), 6);
    // Two separate choices with three options each, nine combinations in all. These sizes and the
    // six observations have to agree with what the LostKI agent supplies and reads.
    EXPECT_EQ(agent->behaviourParameters().actionShape().discreteBranches, (std::vector<int>{3, 3}));
}

TEST_F(VehicleSpawnerTest, AnInvalidPurposeIsLoggedAndBuildsNothing) {
    std::vector<std::string> errors;
    // The capture keeps error lines alone, so warnings or information logged along the way do not
    // upset the count below.
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    EXPECT_EQ(spawn(V::CompactRallyCar, Purpose::NONE), nullptr);
    // The capture is removed before the first ASSERT, because a failed one leaves the test at once
    // and the logger would keep a callback to the destroyed errors list.
    engine::Log::setCapture({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "You didn't provide a valid Vehicle Purpose");
    EXPECT_FALSE(anyContainer());
}

TEST_F(VehicleSpawnerTest, AMissingModelTemplateNamesItAndLeavesNoContainer) {
    struct Case {
        V car;
        const char* internalName;
        const char* file;
        const char* part;
    };
    // Every row uses a different car, since modelWithout() can replace a model's folder only once.
    // Together they cover the chassis, the combined model, the lights and a wheel.
    for (const Case& c : {Case{V::SmallBus, "small_bus", "Chassis.template.json", "Chassis"},
                          Case{V::DesertBuggy, "desert_buggy", "TotalP.template.json", "TotalP"},
                          Case{V::SteampunkCar, "steampunk_car", "Lights_R.template.json", "Lights_R"},
                          Case{V::Forklift, "forklift", "Wheel_R.template.json", "Wheel_R"}}) {
        SCOPED_TRACE(c.part);
        modelWithout(c.internalName, c.file);
        std::string message;
        try {
            spawn(c.car);
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.part), std::string::npos) << message;
        // The wheel's error has to name the part but is not held to the common prefix with the
        // car's name.
        if (std::string(c.part) != "Wheel_R") {
            // Calling rfind with position 0 and comparing with 0 tests whether the message starts
            // with the text.
            EXPECT_EQ(message.rfind(std::string("Vehicle ") + c.internalName, 0), 0u) << message;
        }
        // Checked right after the throw, with no frame in between, so the clean-up must already
        // have taken the container out of reach.
        EXPECT_EQ(engine().findIncludingInactive(std::string("VehicleContainer: ") + c.internalName), nullptr);
    }
    engine().runFrame();
    EXPECT_FALSE(anyContainer());
}

TEST_F(VehicleSpawnerTest, ACarOrPaintWithoutTableRowIsACatalogueError) {
    // 99 has no row in the table. The first call fails on the car, the second has a valid car and
    // fails on the paint, and neither may leave a container.
    EXPECT_THROW(spawn(static_cast<V>(99)), std::exception);
    EXPECT_THROW(spawn(V::CompactRallyCar, Purpose::PLAYER_SINGLE, static_cast<P>(99)), std::exception);
    EXPECT_FALSE(anyContainer());
}

}  // namespace
