// The race controller in the real track scenes: which race a scene holds when it is opened by the
// game flow, directly (the test race) or as the tutorial.
#include <gtest/gtest.h>

#include "core/LocalTestKIRace.h"
#include "core/RaceController.h"
#include "core/SingleplayerRace.h"
#include "core/TutorialRace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "frontend/effects/PostProcessingController.h"
#include "sim/scenes/TrackSceneSupport.h"
#include "unit/core/RaceControllerTestSupport.h"

using namespace racecontroller_test;
using race_test::gameParticipant;
using Purpose = RaceParticipant::Purpose;

namespace {

// Opens the real track scenes and checks which race the RaceController holds after the first
// frames. Without a game flow object the scene decides: the oval gives a LocalTestKIRace, the
// tutorial scene a TutorialRace. A fake flow created before the load supplies the settings and
// participants of a SingleplayerRace instead. Each test casts the current race to the type it
// expects, so a missing race and one of another type both stop it at the null check.
class RaceControllerScene : public tracktest::TrackSceneFixture {
protected:
    // Looks in the scene loaded at the time of the call, so it is called only after the load and
    // its first frame.
    RaceController& controllerOf() {
        engine::SceneObject* object = engine().find(RaceController::kObjectName);
        EXPECT_NE(object, nullptr);
        return *object->getComponent<RaceController>();
    }
    ScratchUser user_;
};

TEST_F(RaceControllerScene, TheOvalOpenedDirectlyRacesTheOpponentTestRaceReversed) {
    engine().scenes().load("Alpha_Map_004");
    engine().runFrame();
    RaceController& controller = controllerOf();
    auto* race = dynamic_cast<LocalTestKIRace*>(controller.currentRace());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->mapName, AvailableMaps::Map_004);
    EXPECT_EQ(race->direction, RaceDirection::REVERSED);
    EXPECT_EQ(race->laps, 20);
    EXPECT_FALSE(race->catchingUpEnabled);
    // Asserted because the next line reads the first participant.
    ASSERT_EQ(race->Participants().size(), 1u);
    EXPECT_EQ(race->Participants()[0]->selectedVehicle, AvailableVehicles::SteampunkCar);
    EXPECT_EQ(race->bezierCurves.size(), 2u);
    // The stand-in game flow answers the scene builder's question for the opponents' difficulty.
    ASSERT_NE(controller.gameFlowController, nullptr);
    EXPECT_EQ(controller.gameFlowController->GetRaceBuildInformation().KiType(), AvailableKis::MEDIUM);
}

TEST_F(RaceControllerScene, TheTutorialSceneRacesTheTutorialWithoutCatchUp) {
    engine().scenes().load("Alpha_Map_005_Tutorial");
    engine().runFrame();
    auto* race = dynamic_cast<TutorialRace*>(controllerOf().currentRace());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->laps, 100);
    EXPECT_FALSE(race->catchingUpEnabled);
}

TEST_F(RaceControllerScene, WithTheGameFlowTheSceneBuilderWiresItInAndTheRaceFollows) {
    auto& flow = engine().createObject("GameFlowController").addComponent<race_test::FakeGameFlow>();
    // Set before the load, so that the flow outlives the scene it was created in and the reference
    // stays usable in the checks below.
    flow.object().keepAcrossScenes();
    // Laps, map and participants must be in place before the frames in which the race is made from
    // them.
    flow.info = RaceBuildInformation(SingleMultiPlayerMode::Singleplayer, 2, GameMode::VERSUS, RaceDirection::NORMAL,
                                     AvailableMaps::Map_004, AvailableKis::EASY);
    flow.participants = {gameParticipant(0, Purpose::PLAYER_SINGLE), gameParticipant(1, Purpose::ENEMY_SINGLE_KI)};
    engine().scenes().load("Alpha_Map_004");
    // One frame more than in the tests above, as the scene builder first hands the flow to the
    // controller and the race is made after that.
    engine().runFrames(2);
    RaceController& controller = controllerOf();
    EXPECT_EQ(controller.gameFlowController, &flow);
    EXPECT_NE(controller.mapController, nullptr);
    auto* race = dynamic_cast<SingleplayerRace*>(controller.currentRace());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->laps, 2);
    EXPECT_EQ(race->Participants().size(), 2u);
    // Catch-up is on in a race from the game flow, unlike in the test race and the tutorial.
    EXPECT_TRUE(race->catchingUpEnabled);
    EXPECT_FALSE(race->checkpointSensors.empty());  // the builder handed over the oval's sensors

    // The player's boost reaches the scene's screen effects.
    engine::SceneObject* volume = engine().find(PostProcessingHooks::kObjectName);
    ASSERT_NE(volume, nullptr);
    auto* effects = volume->getComponent<PostProcessingController>();
    ASSERT_NE(effects, nullptr);
    // No frame runs between the call and the check, so the controller must reach the effects
    // directly. Switching off is checked as well, since a boost has to end on screen too.
    controller.SetPostProcessingBoostEffect(true);
    EXPECT_TRUE(effects->boostActive);
    controller.SetPostProcessingBoostEffect(false);
    EXPECT_FALSE(effects->boostActive);
}

}  // namespace
