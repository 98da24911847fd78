// Rockets between the player and a computer opponent on the test oval: the player's rocket finds
// the opponent's car ahead and spins it, and an opponent's rocket, fired the way its item controller
// fires one, finds the player.
#include <gtest/gtest.h>

#include "opponents/EnemyControlKi.h"
#include "opponents/KiItemController.h"
#include "sim/vehicles/RocketSceneSupport.h"

using namespace rocket_test;

namespace {

TEST_F(RocketRace, RocketsFindAComputerOpponentAndAnOpponentsRocketFindsThePlayer) {
    start(3, {1});  // 1 is a computer opponent
    ASSERT_NE(dynamic_cast<EnemyControlKi*>(&car(1)), nullptr);
    struct Shot {
        int shooter;
        int target;
    };
    for (const Shot shot : {Shot{0, 1}, Shot{1, 0}}) {
        SCOPED_TRACE("shooter " + std::to_string(shot.shooter));
        place(shot.shooter, 40.0f);
        place(shot.target, 80.0f);
        place(2, 300.0f);  // out of the way
        engine().runFrames(5);
        const auto spinStamp = [&](int id) { return car(id).physicsState.timeOfStartRocketSpin; };
        const auto shooterSpin = spinStamp(shot.shooter), targetSpin = spinStamp(shot.target), otherSpin = spinStamp(2);
        FollowRocket_Player* rocket = nullptr;
        if (shot.shooter == 1) {
            // The item controller's reason to fire: a better-placed car within 75 m.
            participant(1).currentItemReadyForUse = ItemType::SHOOT_FOLLOW_ROCKET;
            participant(1).currentRank = 2;
            participant(0).currentRank = 1;
            participant(2).currentRank = 3;
            auto* items = dynamic_cast<EnemyControlKi&>(car(1)).kiSystem->getComponent<KiItemController>();
            ASSERT_NE(items, nullptr);
            ASSERT_TRUE(items->enabled());
            const std::string id = "1_" + std::to_string(participant(1).nextRocketID);
            items->CheckRocket();
            rocket = dynamic_cast<FollowRocket_Player*>(race().GetRocket(id));
        } else {
            rocket = fire(0);
        }
        ASSERT_NE(rocket, nullptr);
        EXPECT_EQ(rocket->Aim(), &car(shot.target));
        EXPECT_LT(flyUntilExploded(*rocket), 6.0);
        engine().runFrames(2);  // the car takes up the hit in its next step
        EXPECT_GT(spinStamp(shot.target), targetSpin) << "the target was not hit";
        EXPECT_EQ(spinStamp(shot.shooter), shooterSpin);
        EXPECT_EQ(spinStamp(2), otherSpin);
        engine().runFrames(50 * 8);  // the spin and the turn back are over
    }
    EXPECT_TRUE(log_.contains("rocket 0_0 launched"));
    EXPECT_TRUE(log_.contains("rocket 1_0 launched"));
}

}  // namespace
