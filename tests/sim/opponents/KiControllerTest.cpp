// The opponent's supervisor on a real opponent car: when its checks fire (the 301st slow step,
// 7 s on one target, 100 m from it), that one record per step, where the respawn puts the car,
// how long it waits, and the speed cap.
#include <gtest/gtest.h>

#include "engine/ml/AgentRuntime.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "opponents/KiController.h"
#include "opponents/MainKiInference.h"
#include "support/AssemblyFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// A straight route along +z at road height, one recoverable checkpoint every 14 m.
SharedRouteOptions straightRoute(bool recoverable = true) {
    RouteOption route;
    for (int i = 0; i < 12; ++i)
        route.emplace_back(glm::vec3(0, 0.3f, 14.0f * static_cast<float>(i) - 20.0f), glm::vec3(0, 0, 1), false,
                           recoverable, false, i == 0, i);
    return std::make_shared<const RouteOptions>(RouteOptions{route});
}

class KiControllerTest : public testsupport::AssemblyFixture {
protected:
    KiControllerTest() { engine().addSystem(runtime_); }
    ~KiControllerTest() override { engine().removeSystem(runtime_); }

    void build(bool recoverable = true) {
        ground(0.0f, {60.0f, 1.0f, 400.0f});
        car_ = dynamic_cast<EnemyControlKi*>(VehicleSpawner::SpawnVehicle(
            AvailableVehicles::SmallBus, {0, 1, 0}, glm::quat(1, 0, 0, 0), RaceParticipant::Purpose::ENEMY_SINGLE_KI,
            AvailabeMaterials::BLUE, false, AvailableKis::NOT_SELECTED, AvailableMaps::NOT_SELECTED));
        ASSERT_NE(car_, nullptr);
        supervisor_ = car_->kiSystem->getComponent<KiController>();
        agent_ = car_->kiSystem->findChild("AV8_ML-Wrapper")->getComponent<MainKiInference>();
        ASSERT_NE(supervisor_, nullptr);
        const SharedRouteOptions routes = straightRoute(recoverable);
        supervisor_->SetKiCheckpointOptions(routes);
        supervisor_->Init(AvailableMaps::Map_004, RaceDirection::NORMAL, 0, AvailableVehicles::SmallBus);
        agent_->Init(nullptr, routes, 0, 2);
        car_->mode = VehicleMode::STANDING;
        engine().runFrames(30);  // set-up of the car and the supervisor; the car settles on the ground
    }
    void setSpeed(float forward) {
        car_->rigidbody->setRotation(glm::quat(1, 0, 0, 0));
        car_->rigidbody->setVelocity({0, 0, forward});
    }
    int stepsUntil(const std::function<bool()>& check, int limit) {
        for (int step = 1; step <= limit; ++step)
            if (check()) return step;
        return -1;
    }

    engine::AgentRuntime runtime_;  // the agent's episode begins only where decisions are served
    EnemyControlKi* car_ = nullptr;
    KiController* supervisor_ = nullptr;
    MainKiInference* agent_ = nullptr;
};

TEST_F(KiControllerTest, TooSlowOnlyAfterOnceFastAndOnThe301stSlowStep) {
    build();
    setSpeed(3.0f);
    EXPECT_EQ(stepsUntil([&] { return supervisor_->SpeedIsTooLow(); }, 1000), -1) << "never faster than 5 m/s yet";
    setSpeed(10.0f);
    EXPECT_FALSE(supervisor_->SpeedIsTooLow());
    setSpeed(5.0f);  // 5 m/s counts as slow
    EXPECT_EQ(stepsUntil([&] { return supervisor_->SpeedIsTooLow(); }, 1000), 301);
    // Once fired, the watch waits for the car to be fast again.
    EXPECT_EQ(stepsUntil([&] { return supervisor_->SpeedIsTooLow(); }, 1000), -1);
}

TEST_F(KiControllerTest, TooLongOnOneTargetEvenWhenFastAndATargetChangeRestarts) {
    build();
    setSpeed(30.0f);
    EXPECT_FALSE(supervisor_->TookTooLongToReachNextCheckpoint());  // takes the target
    EXPECT_EQ(stepsUntil([&] { return supervisor_->TookTooLongToReachNextCheckpoint(); }, 1000), 351);
    for (int i = 0; i < 300; ++i) supervisor_->TookTooLongToReachNextCheckpoint();
    agent_->CurrentTargetCheckpointIndex = 3;
    EXPECT_FALSE(supervisor_->TookTooLongToReachNextCheckpoint());
    EXPECT_EQ(stepsUntil([&] { return supervisor_->TookTooLongToReachNextCheckpoint(); }, 1000), 351);
}

TEST_F(KiControllerTest, FarFromTheTargetAndOneRecordPerStep) {
    KiController::SetStatisticsEnabled(true);
    build();
    KiController::SetStatisticsEnabled(false);
    agent_->CurrentTargetCheckpointIndex = 11;  // 134 m ahead
    EXPECT_TRUE(supervisor_->IsTooFarAwayFromCheckpointOrFellDownMap());
    ASSERT_NE(supervisor_->LapStatistics(), nullptr);
    EXPECT_EQ(supervisor_->LapStatistics()->FellOfMapCounter(), 1);
    // All three would fire now; only the first is recorded.
    setSpeed(10.0f);
    supervisor_->SpeedIsTooLow();
    setSpeed(0.0f);
    for (int i = 0; i < 351; ++i) EXPECT_FALSE(supervisor_->TookTooLongToReachNextCheckpoint());
    for (int i = 0; i < 300; ++i) EXPECT_FALSE(supervisor_->SpeedIsTooLow());
    EXPECT_TRUE(supervisor_->CheckOnKis());
    const KiLapStatistics& lap = *supervisor_->LapStatistics();
    EXPECT_EQ(lap.RespawnCounter(), 2);
    EXPECT_EQ(lap.TooLongToReachCheckpointCounter(), 1);
    EXPECT_EQ(lap.TooSlowCounter(), 0);
    EXPECT_EQ(lap.FellOfMapCounter(), 1);
}

TEST_F(KiControllerTest, NothingHappensWhileTheCarIsNotRacing) {
    build();
    agent_->CurrentTargetCheckpointIndex = 11;  // far: would respawn at once while racing
    const glm::vec3 before = car_->rigidbody->position();
    for (VehicleMode mode : {VehicleMode::STANDING, VehicleMode::SLOW_DOWN_AFTER_FINISHING}) {
        car_->mode = mode;
        engine().runFrames(20);
        EXPECT_LT(glm::distance(car_->rigidbody->position(), before), 1.0f) << "respawned in mode " << static_cast<int>(mode);
        EXPECT_TRUE(supervisor_->RespawnCompleted());
    }
}

TEST_F(KiControllerTest, RespawnAtTheNearestRecoverableCheckpointFacingItsNormal) {
    build();
    car_->mode = VehicleMode::RACING;
    agent_->CurrentTargetCheckpointIndex = 11;  // 134 m ahead: respawn
    engine().runFrames(30);
    // Nearest to the car at z = 0: checkpoint 1 at z = -6.
    EXPECT_EQ(agent_->CurrentOptionIndex, 0);
    EXPECT_EQ(agent_->CurrentTargetCheckpointIndex <= 3, true) << agent_->CurrentTargetCheckpointIndex;
    EXPECT_NEAR(car_->rigidbody->position().z, -6.0f, 2.0f);
    EXPECT_TRUE(supervisor_->RespawnCompleted());
}

TEST_F(KiControllerTest, NoRecoverableCheckpointLeavesTheCar) {
    build(false);
    car_->mode = VehicleMode::RACING;
    agent_->CurrentTargetCheckpointIndex = 11;
    const glm::vec3 before = car_->rigidbody->position();
    engine().runFrames(10);
    EXPECT_LT(std::abs(car_->rigidbody->position().z - before.z), 1.0f);
    EXPECT_TRUE(supervisor_->RespawnCompleted());
}

TEST_F(KiControllerTest, TheRespawnWaitsAtMostTwoSeconds) {
    build();
    engine::SceneObject* system = car_->kiSystem;
    car_->kiSystem = nullptr;                       // the KI system no longer follows the car ...
    system->transform().setPosition({500, 0, 0});  // ... and stays far from every checkpoint
    storage_test::LogCapture log;
    car_->mode = VehicleMode::RACING;
    engine().runFrames(5);
    ASSERT_FALSE(supervisor_->RespawnCompleted());
    int waited = 5;
    while (!supervisor_->RespawnCompleted() && waited < 200) {
        engine().runFrame();
        ++waited;
    }
    EXPECT_LE(waited, 5 + 101) << "the respawn waited past 2 s of game time";
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "did not arrive at its respawn checkpoint within 2 s"));
}

TEST_F(KiControllerTest, TheSpeedCapNeverRaisesTheTopSpeed) {
    build();
    const float own = supervisor_->OriginalMaxSpeedForward();
    ASSERT_GT(own, 20.0f);
    supervisor_->ThrottleKi(own - 4.0f);
    EXPECT_FLOAT_EQ(car_->specsOriginal.maxSpeedForward, own - 4.0f);
    supervisor_->ThrottleKi(own + 10.0f);
    EXPECT_FLOAT_EQ(car_->specsOriginal.maxSpeedForward, own);
    supervisor_->ThrottleKi(own - 4.0f);
    supervisor_->UnThrottleKi();
    EXPECT_FLOAT_EQ(car_->specsOriginal.maxSpeedForward, own);
    EXPECT_THROW(supervisor_->GetNextPlayer(1), std::invalid_argument);
}

}  // namespace
