// Homing rockets on the test oval with real cars: hits, bystanders, walls, the rocket without an
// aim, what never sets it off, the phases, pauses and cars that leave mid-flight.
#include <gtest/gtest.h>

#include "core/GameLayers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "sim/vehicles/RocketSceneSupport.h"
#include "vehicles/Item.h"

using namespace rocket_test;

namespace {

TEST_F(RocketRace, ARocketFiredAtACarFortyMetresAheadHitsItWithinSixSecondsAndStartsItsSpin) {
    start(3);
    place(0, 40.0f);
    place(1, 80.0f);
    place(2, 300.0f);  // far off, out of the way
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Aim(), &car(1));
    const double took = flyUntilExploded(*rocket);
    EXPECT_LT(took, 6.0);
    engine().runFrames(2);  // the car takes up the hit in its next step
    EXPECT_TRUE(spinning(1));
    EXPECT_FALSE(spinning(0));
    EXPECT_FALSE(spinning(2));
    EXPECT_TRUE(log_.contains("rocket 0_0 launched"));
    EXPECT_TRUE(log_.contains(": hit"));
    // The explosion took it out of the race's table; the objects follow 6 s later.
    EXPECT_EQ(race().GetRocket("0_0"), nullptr);
    engine().runFrames(50 * 6 + 5);
    EXPECT_EQ(engine().find(FollowRocket_Base::kContainerName), nullptr);
}

TEST_F(RocketRace, ARocketPassingWithinFourMetresOfAnotherOpponentExplodesThere) {
    start(3);
    place(0, 40.0f);
    place(2, 62.0f);  // a bystander on the line, in the rocket's path
    place(1, 120.0f);
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    ASSERT_EQ(rocket->Aim(), &car(2));  // the closest opponent in front
    // Aim the far car instead: the bystander is hit on the way by the 4 m test.
    rocket->SetAim(&car(1));
    flyUntilExploded(*rocket);
    engine().runFrames(2);
    EXPECT_TRUE(spinning(2));
    EXPECT_FALSE(spinning(1));
}

TEST_F(RocketRace, AWallInTheWayMeansNoVictim) {
    start(2);
    place(0, 40.0f);
    place(1, 80.0f);
    auto& wall = engine().createObject("Wall");
    wall.setLayer(GameLayers::kWallPhysical);
    wall.transform().setPosition(onLine(55.0f) + glm::vec3(0.0f, 5.0f, 0.0f));
    wall.transform().setRotation(headingOnLine(55.0f));
    wall.addComponent<engine::BoxCollider>(glm::vec3(30.0f, 10.0f, 1.0f));
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    EXPECT_LT(flyUntilExploded(*rocket), 3.0);
    engine().runFrames(2);
    EXPECT_FALSE(spinning(1));
    EXPECT_TRUE(log_.contains(": miss"));
}

TEST_F(RocketRace, WithoutAnAimItHangsInTheAirAndExplodesAtSixSecondsAndNothingElseSetsItOff) {
    start(1);
    place(0, 0.0f);  // on the start line: its sensor is a trigger too
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Aim(), nullptr);
    engine().runFrames(2);
    const glm::vec3 launchedAt = rocket->Body()->position();
    // A pick-up box and the shooter's own car where the rocket hangs: neither sets it off.
    auto& box = engine().createObject("ItemBox");
    box.transform().setPosition(launchedAt);
    box.addComponent<engine::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
    box.addComponent<Item>();
    car(0).Respawn(launchedAt - glm::vec3(0.0f, 0.5f, 0.0f), headingOnLine(0.0f));
    const double took = flyUntilExploded(*rocket);
    EXPECT_NEAR(took, 6.0, 0.1);
    EXPECT_LT(glm::distance(rocket->Body()->position(), launchedAt), 0.5f);  // no gravity on its body
    EXPECT_TRUE(log_.contains("rocket 0_0 exploded at"));
    EXPECT_TRUE(log_.contains(": miss"));
}

TEST_F(RocketRace, APauseOfTenSecondsChangesNothing) {
    start(1);
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    engine::ComponentRef<FollowRocket_Player> ref(rocket);
    engine().runFrames(150);  // 3 s
    engine().setTimeScale(0.0f);
    engine().runFrames(500);  // 10 s of real time
    engine().setTimeScale(1.0f);
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_FALSE(ref->alreadyExploded);
    EXPECT_NEAR(flyUntilExploded(*rocket), 3.0, 0.1);
}

TEST_F(RocketRace, PhasesChangeAtFiveMetresOrOneSecondAndAtThirtyMetres) {
    start(2);
    place(0, 40.0f);
    place(1, 110.0f);
    engine().runFrames(5);
    FollowRocket_Player* rocket = fire(0);
    ASSERT_NE(rocket, nullptr);
    engine::ComponentRef<FollowRocket_Player> ref(rocket);
    int previous = FollowRocket_Player::LAUNCH;
    bool cruised = false, attacked = false;
    for (int frame = 0; frame < 300 && ref.get() && !ref->alreadyExploded; ++frame) {
        engine().runFrame();
        if (!ref.get() || ref->alreadyExploded) break;
        const int now = ref->step;
        if (previous == FollowRocket_Player::LAUNCH && now == FollowRocket_Player::CRUISE) {
            cruised = true;
            EXPECT_TRUE(ref->maxHeightReached > 5.0f || ref->GameAge_ms() > 1000) << ref->GameAge_ms();
            EXPECT_LE(ref->GameAge_ms(), 1040);
        }
        if (previous == FollowRocket_Player::CRUISE && now == FollowRocket_Player::ATTACK) {
            attacked = true;
            const glm::vec3 offset =
                glm::inverse(car(0).GetRigidbodyRotation()) * (car(1).GetRigidbodyPosition() - ref->Body()->position());
            // 30 m ahead in the shooter's frame, give or take the step's travel at about 60 m/s.
            EXPECT_NEAR(std::sqrt(offset.z * offset.z + 0.16f * offset.x * offset.x), 30.0f, 2.5f);
        }
        previous = now;
    }
    EXPECT_TRUE(cruised);
    EXPECT_TRUE(attacked);
}

TEST_F(RocketRace, TheTargetOrTheShooterLeavingMidFlightIsSafe) {
    start(3);
    place(0, 40.0f);
    place(1, 80.0f);
    place(2, 300.0f);
    engine().runFrames(5);
    FollowRocket_Player* first = fire(0);
    ASSERT_NE(first, nullptr);
    engine().runFrames(25);
    car(1).container->destroy();  // the target's car goes
    engine().runFrames(2);
    EXPECT_TRUE(first->AimLost());
    EXPECT_FALSE(first->alreadyExploded);  // flies on, aimless
    // The shooter going takes its rocket with it, without a victim.
    FollowRocket_Player* second = fire(0);
    ASSERT_NE(second, nullptr);
    engine::ComponentRef<FollowRocket_Player> secondRef(second);
    engine().runFrames(10);
    car(0).container->destroy();
    engine().runFrames(3);
    ASSERT_NE(secondRef.get(), nullptr);
    EXPECT_TRUE(secondRef->alreadyExploded);
    engine().runFrames(50 * 14);  // both are gone by their own timers at the latest
    EXPECT_EQ(engine().find(FollowRocket_Base::kContainerName), nullptr);
    EXPECT_TRUE(race().rockets.empty());
}

TEST_F(RocketRace, TheRocketsOfOneParticipantAreNumberedAndSeededByTheirNumbers) {
    start(1);
    engine().runFrames(5);
    MapController& builder = *engine().findComponent<MapController>();
    std::vector<FollowRocket_Player*> rockets;
    for (const char* id : {"3_0", "3_1"})
        rockets.push_back(dynamic_cast<FollowRocket_Player*>(
            builder.GenerateFollowRocket(id, glm::vec3(0.0f, 5.0f, 0.0f), glm::quat(1, 0, 0, 0), true, 1.1f)));
    engine().runFrame();
    ASSERT_NE(rockets[0], nullptr);
    ASSERT_NE(rockets[1], nullptr);
    EXPECT_EQ(rockets[0]->physicsSeed, 3);
    EXPECT_EQ(rockets[1]->physicsSeed, 4);
    EXPECT_NEAR(rockets[0]->Body()->position().y, 6.1f, 1e-4f);  // 1.1 m above the given point
    // And the participant's own count: 0_0, then 0_1.
    EXPECT_NE(fire(0), nullptr);
    EXPECT_NE(race().GetRocket("0_0"), nullptr);
    EXPECT_NE(fire(0), nullptr);
    EXPECT_NE(race().GetRocket("0_1"), nullptr);
}

}  // namespace
