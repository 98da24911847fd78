// A whole singleplayer versus race, headless, from leaving the menu to the results: the game flow
// loads the test oval, the scene builder spawns the player's car on the grid, the countdown runs,
// the player drives one lap with touch and tilt (a line-following script plays the phone), the
// sensors count the lap, the race finishes and the game flow pays the winner's coins.
#include <gtest/gtest.h>

#include "core/GameBoot.h"
#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "testbench/LineFollowingPhone.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

using gameflow_test::FakeMenu;

class SingleplayerRaceEndToEnd : public gameflow_test::GameFlowFixture {
protected:
    SingleplayerRaceEndToEnd() : physics_(*engine_), input_(std::make_unique<LineFollowingPhone>()) {
        engine_->addSystem(input_);
        game::registerGameContent();
    }
    ~SingleplayerRaceEndToEnd() override { engine_->removeSystem(input_); }

    engine::PhysicsWorld physics_;
    engine::Input input_;
};

TEST_F(SingleplayerRaceEndToEnd, OneLapOnTheOvalFromTheMenuToTheResults) {
    FakeMenu menu;
    menu.settings.gameMode = GameMode::VERSUS;
    menu.settings.selectedMap = AvailableMaps::Map_004;
    menu.settings.numberOfLaps = 1;
    menu.settings.price = 150.0f;
    const float coinsBefore = User::Instance().settings.money;
    flow().OnLeavingMenu(menu);

    RaceParticipant* player = nullptr;
    for (int frame = 0; frame < 50 * 120 && !table(); ++frame) {  // at most two minutes of race
        engine_->runFrame();
        if (!player)
            if (auto* controller = engine_->findComponent<RaceController>())
                if (Race* race = controller->GetCurrentRace()) player = race->FindPlayer();
    }
    engine_->runFrames(3);  // the results wait fills the table once the results scene is there
    ASSERT_NE(player, nullptr) << "no race was built";
    EXPECT_EQ(player->raceState, RaceParticipant::State::IN_FINISH);
    EXPECT_GT(player->raceTime, 10000);  // a 491 m lap takes well over 10 s
    ASSERT_NE(table(), nullptr) << "the results never showed";
    EXPECT_EQ(table()->header, "Race Results");
    // The opponents have no control class yet, so the player wins alone: price plus the first-win bonus.
    EXPECT_FLOAT_EQ(User::Instance().settings.money - coinsBefore, 450.0f);
}

}  // namespace
