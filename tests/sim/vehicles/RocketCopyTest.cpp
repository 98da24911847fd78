// The copy of the other phone's rocket over the in-memory link pair: it follows a flight's poses
// sent every 100 ms by dead reckoning, ignores old numbers and other races, needs the clock
// offset, stops reckoning a second after the last pose and explodes by itself after 7 s.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameBoot.h"
#include "core/MultiplayerRace.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "multiplayer/Rocket_Following_Data.h"
#include "unit/core/RaceControllerTestSupport.h"
#include "unit/multiplayer/LinkTestSupport.h"
#include "vehicles/FollowRocket_Enemy.h"

using namespace racecontroller_test;
using namespace MessageStructs;
using race_test::gameParticipant;
using Purpose = RaceParticipant::Purpose;

namespace {

constexpr int64_t kOffset_ms = 5000;  // the other phone's clock runs 5 s ahead
constexpr int32_t kRaceID = 9;

// A cruise on a circle of 80 m at 55 m/s, 5 m up.
struct Flight {
    static constexpr float kRadius = 80.0f, kSpeed = 55.0f;
    static glm::vec3 position(double t) {
        const double a = kSpeed * t / kRadius;
        return {kRadius * static_cast<float>(std::sin(a)), 5.0f, kRadius * static_cast<float>(std::cos(a))};
    }
    static glm::vec3 velocity(double t) {
        const double a = kSpeed * t / kRadius;
        return {kSpeed * static_cast<float>(std::cos(a)), 0.0f, -kSpeed * static_cast<float>(std::sin(a))};
    }
};

class RocketCopy : public multiplayer_test::ConnectorFixture {
protected:
    RocketCopy() : physics_(engine()) {
        game::registerGameContent();
        link();
        linkObject_ = &engine().createObject(BluetoothConnectionHooks::kObjectName).addComponent<FakeLink>();
        linkObject_->offset_ms = kOffset_ms;
        scene_ = std::make_unique<RaceScene>(engine(), buildInfo(SingleMultiPlayerMode::Multiplayer),
                                             std::vector<GameParticipant>{gameParticipant(0, Purpose::PLAYER_MULTI),
                                                                          gameParticipant(1, Purpose::ENEMY_MULTI_HUMAN)});
        static_cast<MultiplayerRace&>(scene_->race()).id = kRaceID;
    }
    ~RocketCopy() override { scene_.reset(); }

    // A copy as the race controller makes it on key 22, at the flight's start.
    FollowRocket_Enemy& copy(const std::string& id = "1_0") {
        auto& container = engine().createObject(FollowRocket_Base::kContainerName);
        auto& object = engine::Resources::instantiate(FollowRocket_Base::kTemplate, Flight::position(0.0),
                                                      glm::quat(1, 0, 0, 0), &container);
        auto& rocket = object.addComponent<FollowRocket_Enemy>();
        rocket.container = container.ref();
        rocket.ID = id;
        rocket.SetRaceController(scene_->controller);
        rocket.SetRaceID(kRaceID);
        scene_->race().AddRocket(&rocket);
        return rocket;
    }
    // The pose of flight time t, stamped on the other phone's clock.
    void sendPose(int32_t msgNr, double t, int32_t raceID = kRaceID, glm::vec3 shift = glm::vec3(0.0f)) {
        peerSends(Keys::ROCKET_FOLLOWING_DATA,
                  Rocket_Following_Data(engine::Clock::Now() + kOffset_ms, msgNr, raceID, 1, 0, Flight::position(t) + shift,
                                        glm::quat(1, 0, 0, 0), Flight::velocity(t), glm::vec3(0.0f)));
    }

    engine::PhysicsWorld physics_;
    FakeLink* linkObject_ = nullptr;
    ScratchUser user_;
    std::unique_ptr<RaceScene> scene_;
};

TEST_F(RocketCopy, FollowsAFlightSentEveryHundredMillisecondsWithinFiveMetres) {
    FollowRocket_Enemy& rocket = copy();
    float worst = 0.0f;
    for (int step = 0; step < 250; ++step) {  // 5 s, every pose of the 20 ms steps but every fifth unsent
        const double t = step * 0.02;
        if (step % 5 == 0) sendPose(step, t);
        engine().runFrame();
        if (t > 0.5) worst = std::max(worst, glm::distance(rocket.Body()->position(), Flight::position(t + 0.02)));
    }
    EXPECT_LT(worst, 5.0f);
    EXPECT_GT(worst, 0.5f);  // it lags by design: the smoothing eases toward the reckoned pose
    EXPECT_FALSE(rocket.alreadyExploded);
}

TEST_F(RocketCopy, IgnoresOlderNumbersAndOtherRacesAndNeedsTheClockOffset) {
    FollowRocket_Enemy& rocket = copy();
    sendPose(10, 0.0);
    engine().runFrames(2);  // the race controller takes poses in after the rockets' step
    ASSERT_TRUE(rocket.latestRocketData.has_value());
    EXPECT_EQ(rocket.latestRocketData->msgNr, 10);
    sendPose(8, 1.0);                     // older
    sendPose(12, 1.0, kRaceID + 1);       // another race
    engine().runFrames(2);
    EXPECT_EQ(rocket.latestRocketData->msgNr, 10);
    EXPECT_EQ(rocket.lastUnpackedMsgNr, 10);
    // Without a clock offset a pose cannot be placed in time: it is dropped, and the copy holds.
    linkObject_->synced = false;
    sendPose(14, 2.0, kRaceID, glm::vec3(0, 50, 0));
    engine().runFrames(5);
    EXPECT_EQ(rocket.latestRocketData->msgNr, 10);
    EXPECT_LT(rocket.posESS.y, 20.0f);
}

TEST_F(RocketCopy, ReckonsAtMostOneSecondPastItsLastPoseAndExplodesByItselfAfterSevenSeconds) {
    FollowRocket_Enemy& rocket = copy();
    engine::ComponentRef<FollowRocket_Enemy> ref(&rocket);
    sendPose(0, 0.0);
    engine().runFrames(150);  // 3 s without news
    // 55 m/s for at most 1 s past the pose (plus the frame it came in).
    EXPECT_LT(glm::distance(rocket.posESS, Flight::position(0.0)), Flight::kSpeed * 1.05f);
    EXPECT_GT(glm::distance(rocket.posESS, Flight::position(0.0)), Flight::kSpeed * 0.9f);
    while (engine().time().fixedTime < 6.9) engine().runFrame();
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_FALSE(rocket.alreadyExploded);
    engine().runFrames(15);
    EXPECT_TRUE(rocket.alreadyExploded);
    EXPECT_EQ(scene_->race().GetRocket("1_0"), nullptr);
    EXPECT_EQ(count(engine::LogLevel::Info, "rocket 1_0 copy exploded at"), 1);
    EXPECT_EQ(count(engine::LogLevel::Info, ": timeout"), 1);
}

}  // namespace
