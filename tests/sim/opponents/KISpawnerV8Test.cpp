// The training scene's spawner on the oval: markers at every checkpoint, its training cars on the
// first checkpoint with their agents given the routes, the camera on the last car, and C
// switching it among them.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ml/AgentRuntime.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KISpawnerV8.h"
#include "opponents/MainKiTraining.h"
#include "scenes/TrainingScenes.h"
#include "core/GameBoot.h"
#include "support/PhysicsFixture.h"
#include "vehicles/MainCameraControl.h"

namespace {

// The game's own cars and tracks: the spawner draws among the offered cars at the level's tuning.
class KISpawnerV8Test : public testsupport::PhysicsFixture {
protected:
    KISpawnerV8Test() : input_(std::make_unique<engine::ScriptedInputSource>()) {
        game::registerGameContent();
        engine().addSystem(runtime_);
        engine().addSystem(input_);
    }
    ~KISpawnerV8Test() override {
        engine().removeSystem(input_);
        engine().removeSystem(runtime_);
    }
    engine::ScriptedInputSource& script() { return static_cast<engine::ScriptedInputSource&>(input_.source()); }

    engine::AgentRuntime runtime_;
    engine::Input input_;
};

TEST_F(KISpawnerV8Test, SpawnsTheTrainingCarsOnTheRoutesAndTheCameraFollowsTheLast) {
    engine().scenes().load(trainingSceneName(AvailableMaps::Map_004));
    auto* spawner = engine().find("KISpawnerV8")->getComponent<KISpawnerV8>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->map, AvailableMaps::Map_004);
    EXPECT_EQ(spawner->diifficulies_specs, AvailableKis::HARD);
    spawner->numberOfAgents = 3;
    engine().runFrame();

    ASSERT_EQ(spawner->AllAgents().size(), 3u);
    size_t checkpoints = 0;
    for (const RouteOption& option : *spawner->Routes()) checkpoints += option.size();
    EXPECT_EQ(engine().findAllWithTag("CheckpointMarker").size(), checkpoints);
    for (EnemyControlKi* car : spawner->AllAgents()) {
        EXPECT_EQ(car->kiType, AvailableKis::HARD);
        EXPECT_EQ(car->map, AvailableMaps::Map_004);
        ASSERT_NE(car->mlWrapper, nullptr);
        auto* agent = car->mlWrapper->getComponent<MainKiTraining>();
        ASSERT_NE(agent, nullptr);
        EXPECT_EQ(agent->Checkpoints, spawner->Routes());
    }
    auto* camera = engine().find("MainCamera")->getComponent<MainCameraControl>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target.get(), &spawner->AllAgents().back()->object());

    // Held C: a random car each frame; over 30 frames every one of the three comes up.
    script().keyHold(engine().time().frameCount, engine::Key::C, 30);
    std::set<const engine::SceneObject*> followed;
    for (int i = 0; i < 30; ++i) {
        engine().runFrame();
        followed.insert(camera->target.get());
    }
    EXPECT_EQ(followed.size(), 3u);
}

TEST_F(KISpawnerV8Test, ATrackWithoutRoutesSpawnsNothing) {
    engine().scenes().load(trainingSceneName(AvailableMaps::Map_004));
    auto* spawner = engine().find("KISpawnerV8")->getComponent<KISpawnerV8>();
    spawner->map = AvailableMaps::NOT_SELECTED;
    engine().runFrame();
    EXPECT_TRUE(spawner->AllAgents().empty());
}

}  // namespace
