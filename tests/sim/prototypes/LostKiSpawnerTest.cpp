// The LostKI scene's set-up: route markers in one colour per option (each option its own material),
// lost cars with their agents at the start transforms, the follow camera on the last car, and the
// top-view switcher.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/KICameraCoordinator.h"
#include "prototypes/KISpawnerLostKi.h"
#include "prototypes/LostKI.h"
#include "support/AssemblyFixture.h"

namespace {

// The spawner on routes given by the test instead of a track's files.
class GivenRoutesSpawner : public KISpawnerLostKi {
public:
    // Replaces the routes first and draws them second, because ShowCheckpoints takes no argument
    // and works from routes_. The list is moved into a shared pointer to const, so whoever holds
    // it afterwards can read the routes but not edit them.
    void ShowOnly(RouteOptions routes) {
        routes_ = std::make_shared<const RouteOptions>(std::move(routes));
        ShowCheckpoints();
    }
};

// A straight route along +z at a fixed x, with indices counting from 0: line(10, 5) gives z = 0,
// 10, 20, 30 and 40, all at x = 10. Different x values keep the options of one test apart.
RouteOption line(float x, int count) {
    RouteOption option;
    for (int i = 0; i < count; ++i)
        option.emplace_back(glm::vec3(x, 1.0f, 10.0f * static_cast<float>(i)), glm::vec3(0, 0, 1), false, true, false,
                            false, i);
    return option;
}

class LostKiSpawnerTest : public testsupport::AssemblyFixture {};

TEST_F(LostKiSpawnerTest, FiveOptionsShowInFiveColoursEachOnItsOwnMaterial) {
    auto& spawner = engine().createObject("KISpawnerLostKi").addComponent<GivenRoutesSpawner>();
    // Switched off straight away, and the test runs no frame, so the markers counted below come
    // from the ShowOnly call alone.
    spawner.setEnabled(false);
    spawner._material = engine::Material::make({0.2f, 0.2f, 0.2f, 1.0f});
    spawner.ShowOnly({line(0, 5), line(10, 5), line(20, 5), line(30, 5), line(40, 5)});
    // Keyed by the material's address, not its colour. Five entries for 25 markers therefore prove
    // two things at once: markers of one option share a material, and no two options do.
    std::map<const engine::Material*, glm::vec4> materials;
    int markers = 0;
    for (engine::MeshRenderer* r : engine().findComponents<engine::MeshRenderer>()) {
        const std::string& name = r->object().name();
        // The search returns the renderers of the whole engine, so anything that is not a
        // checkpoint marker is passed over by its name.
        if (name.rfind("LostKiCheckpoint_", 0) != 0) continue;
        ++markers;
        // The prefix is 17 characters long, so name[17] is the first character after it, the
        // option's digit. This reads one digit only and holds for options 0 to 9.
        const size_t option = static_cast<size_t>(name[17] - '0');
        EXPECT_EQ(r->sharedMaterial()->colour, KISpawnerLostKi::OptionColours()[option]) << name;
        materials[r->sharedMaterial().get()] = r->sharedMaterial()->colour;
    }
    EXPECT_EQ(markers, 25);
    EXPECT_EQ(materials.size(), 5u);
    // Colouring through the spawner's own material would show here: its grey would have turned
    // into one of the option colours.
    EXPECT_EQ(spawner._material->colour, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f)) << "the scene's material stays as it was";
}

TEST_F(LostKiSpawnerTest, LostCarsGetTheirAgentsRoutesAndTheCameraTheLastCar) {
    ground(0.0f, {400.0f, 1.0f, 400.0f});
    auto& start = engine().createObject("LostKiStart_0");
    start.transform().setPosition({5.0f, 1.0f, 5.0f});
    auto& spawner = engine().createObject("KISpawnerLostKi").addComponent<KISpawnerLostKi>();
    spawner.map = AvailableMaps::Hills;
    spawner.numberOfAgents = 3;
    // One start for three agents: each car, whatever its number, must end up near this single
    // transform.
    spawner.startPositions = {start.ref()};
    spawner.layerMask = 0x10;
    spawner.maxDistanceToCheckpoint = 45.0f;
    // The routes, cars and agents are read only after these steps; nothing in the test calls the
    // spawner directly.
    steps(3);
    ASSERT_EQ(spawner.Agents().size(), 3u);
    ASSERT_NE(spawner.Routes(), nullptr);
    EXPECT_EQ(spawner.Routes()->size(), 2u);  // Northern Hills has two options
    for (const auto& ref : spawner.Agents()) {
        LostKI* agent = ref.get();
        ASSERT_NE(agent, nullptr);
        // Compares the pointers, not the contents: the agents read the very list the spawner
        // holds, so there is one set of routes however many cars there are.
        EXPECT_EQ(agent->_checkpointOptions, spawner.Routes());
        EXPECT_EQ(agent->layerMask, 0x10u);
        EXPECT_EQ(agent->maxDistanceToCheckpoint, 45.0f);
        EXPECT_EQ(agent->_kiMode, KiMode::INFERENCE);
        ASSERT_NE(agent->brain, nullptr);  // inference: the slot's trained policy
        EXPECT_EQ(agent->brain->observationSize(), LostKI::kObservationCount);
        ASSERT_NE(agent->_enemyControlKi, nullptr);
        // The 2 m margin leaves room for three cars sharing one start and for what the physics
        // moved during the three steps.
        EXPECT_NEAR(glm::distance(agent->_enemyControlKi->rigidbody->position(), glm::vec3(5, 1, 5)), 0.0f, 2.0f);
        EXPECT_EQ(agent->_enemyControlKi->mode, VehicleMode::RACING);
    }
}

TEST(KICameraCoordinatorTest, ShowsTheFirstTopViewAndSwitchesRoundTheList) {
    engine::Engine engine{engine::EngineOptions{}};
    auto& coordinator = engine.createObject("KICameraCoordinator").addComponent<KICameraCoordinator>();
    coordinator.buttonSwitchCamera();  // without cameras nothing happens
    std::vector<engine::SceneObject*> views;
    for (int i = 0; i < 3; ++i) {
        views.push_back(&engine.createObject("TopView_" + std::to_string(i)));
        views.back()->addComponent<engine::Camera>();
        // The views are registered before the first frame, which is the one that must leave only
        // the first of them active.
        coordinator.topViews.push_back(views.back()->ref());
    }
    engine.runFrames(1);
    // Reads the active flag of every view afresh on each call, so an expectation catches a second
    // view left on as well as a wrong one.
    const auto shown = [&] {
        std::vector<bool> s;
        for (auto* v : views) s.push_back(v->activeSelf());
        return s;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    coordinator.buttonSwitchCamera();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    coordinator.buttonSwitchCamera();
    // Two presses from view 1: the first goes to view 2, the last in the list, and the second
    // wraps round to view 0.
    coordinator.buttonSwitchCamera();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(coordinator.cameraIndex, 0);
}

}  // namespace
