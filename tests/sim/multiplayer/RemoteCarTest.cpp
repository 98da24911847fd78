// The other phone's car over the in-memory link pair: a drive recorded on flat asphalt is replayed
// to it as reports every 100 ms; it must follow within a metre, recover from a gap, weigh less
// as reports age, take only the newest report, hold still before the first one, not be flung by
// a pause, and ignore reports it cannot trust.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/link/MemoryLinkPair.h"
#include "multiplayer/BluetoothAPI.h"
#include "multiplayer/BluetoothConnector.h"
#include "multiplayer/EnemyControlMulti.h"
#include "sim/vehicles/DrivingSupport.h"
#include "unit/core/RaceControllerTestSupport.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/PlayerControlMulti.h"

using MessageStructs::DrivingInfo02;
using MessageStructs::Keys;
using Mode = Vehicle::Mode;

namespace {

constexpr int64_t kOffset_ms = 7000;  // the other phone's clock runs 7 s ahead

// The local car of the recording: its input is the test's.
class RecordedDriver : public PlayerControlMulti {
public:
    void FetchInput() override {}
};

class RemoteCar : public drivingtest::DrivingFixture {
protected:
    RemoteCar() {
        BluetoothAPI::SetPluginInstance(pair_.first());
        Connectivity::BluetoothConnector::ResetInstance();
        pair_.second()->buildServer();
        pair_.first()->connectToDevice(pair_.second()->address(), 1);
        link_ = &engine().createObject(BluetoothConnectionHooks::kObjectName).addComponent<racecontroller_test::FakeLink>();
        link_->offset_ms = kOffset_ms;
        flatAsphalt(600.0f);
    }
    ~RemoteCar() override {
        // No task runs on the connector here, so it may go before the engine and its physics.
        Connectivity::BluetoothConnector::ResetInstance();
        BluetoothAPI::SetPluginInstance(nullptr);
    }

    // Stamped now on the other phone's clock, and sent from there.
    void send(DrivingInfo02 report, int64_t age_ms = 0) {
        report.sendTime = engine::Clock::Now() - age_ms + kOffset_ms;
        pair_.second()->sendMessage(MessageProcessingUtils::AppendKey(
            MessageStructs::keyByte(Keys::DRIVING_INFO_2), MessageProcessingUtils::ConvertStructToByteArray(report)));
    }
    static DrivingInfo02 report(int32_t msgNr, glm::vec3 position, glm::vec3 velocity = glm::vec3(0.0f)) {
        DrivingInfo02 r;
        r.msgNr = msgNr;
        r.mode = static_cast<int32_t>(Mode::RACING);
        r.position = position;
        r.velocity = velocity;
        return r;
    }
    EnemyControlMulti& remote(const glm::vec3& position, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
        return racingCarOf<EnemyControlMulti>(Mode::RACING, position, rotation);
    }

    // Full throttle straight on for 10 s, then a long left-hand bend: one report per step.
    std::vector<DrivingInfo02> recordDrive() {
        auto& driver = racingCarOf<RecordedDriver>(Mode::RACING, {0.0f, 0.02f, 0.0f}, glm::quat(1, 0, 0, 0));
        std::vector<DrivingInfo02> steps;
        for (int i = 0; i < stepsFor(12.0); ++i) {
            driver.input.acceleration_Raw = driver.input.acceleration_Smoothed = 1.0f;
            driver.input.turn = i < stepsFor(10.0) ? 0.0f : -0.4f;
            engine().runFrame();
            steps.push_back(driver.MakeDrivingInfo());
            steps.back().msgNr = i;
            steps.back().raceID = 0;  // the race id the remote car holds before a race hands one out
        }
        removeCar(driver);
        engine().runFrame();
        return steps;
    }

    engine::link::MemoryLinkPair pair_;
    racecontroller_test::FakeLink* link_ = nullptr;
};

TEST_F(RemoteCar, FollowsARecordedDriveAndRecoversFromAGap) {
    const std::vector<DrivingInfo02> drive = recordDrive();
    EnemyControlMulti& car = remote(drive.front().position, drive.front().rotation);
    pair_.setLatencyMs(30);
    float worstOnStraight = 0.0f, worstAfterGap = 0.0f;
    const int gapStart = stepsFor(7.0), gapEnd = gapStart + stepsFor(0.5);
    for (size_t i = 0; i < drive.size(); ++i) {
        const int step = static_cast<int>(i);
        pair_.setDropping(step >= gapStart && step < gapEnd);
        if (step % 5 == 0) send(drive[i]);
        engine().runFrame();
        const float error = glm::distance(car.rigidbody->position(), drive[i].position);
        const float speed = glm::length(drive[i].velocity);
        if (step < gapStart && speed > 20.0f) worstOnStraight = std::max(worstOnStraight, error);
        if (step >= gapEnd + stepsFor(1.0) && step < stepsFor(10.0)) worstAfterGap = std::max(worstAfterGap, error);
    }
    EXPECT_GT(glm::length(drive[static_cast<size_t>(gapStart)].velocity), 20.0f) << "the straight is fast enough";
    EXPECT_LT(worstOnStraight, 1.0f);
    EXPECT_LT(worstAfterGap, 1.0f);
    EXPECT_EQ(car.timeOfForcedRespawn, -1);
}

TEST_F(RemoteCar, WeighsLessAsTheNewestReportAges) {
    const struct {
        int64_t age_ms;
        float massFactor;  // of the car's configured mass; 0: unchanged
    } cases[] = {{250, 0.7f}, {450, 0.3f}, {100, 0.0f}};
    int32_t msgNr = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.age_ms);
        EnemyControlMulti& car = remote({0.0f, 0.6f, 0.0f});
        run(0.2);
        const float before = car.rigidbody->mass();
        // Stamped so that it is exactly this old when the next step reads the clock.
        send(report(++msgNr, {0.0f, 0.6f, 0.0f}), k.age_ms - 20);
        engine().runFrame();
        ASSERT_EQ(car.lastUnpackedMsgNr, msgNr);
        if (k.massFactor > 0.0f)
            EXPECT_NEAR(car.rigidbody->mass(), k.massFactor * car.specsModified.mass, 1e-3f * car.specsModified.mass);
        else
            EXPECT_FLOAT_EQ(car.rigidbody->mass(), before);
        removeCar(car);
        engine().runFrame();
    }
}

TEST_F(RemoteCar, TakesOnlyTheNewestReportAndNeverAnOlderOne) {
    EnemyControlMulti& car = remote({0.0f, 0.6f, 0.0f});
    send(report(5, {1.0f, 0.6f, 0.0f}));
    send(report(6, {2.0f, 0.6f, 0.0f}));
    engine().runFrame();
    EXPECT_EQ(car.lastUnpackedMsgNr, 6);
    EXPECT_FLOAT_EQ(car.latestDrivingInfomation.position.x, 2.0f);
    send(report(4, {9.0f, 0.6f, 0.0f}));  // older, arriving late
    engine().runFrame();
    EXPECT_EQ(car.lastUnpackedMsgNr, 6);
    EXPECT_FLOAT_EQ(car.latestDrivingInfomation.position.x, 2.0f);
}

// A one-phone test race (no link object): the race controller hands this phone's own reports
// back after their delay, and the car follows them 5 m to the side of the car that sent them.
TEST_F(RemoteCar, WithoutALinkObjectItFollowsThisPhonesOwnReportsBesideTheSender) {
    link_->object().destroy();
    engine().runFrame();
    racecontroller_test::RaceScene scene(
        engine(), racecontroller_test::buildInfo(SingleMultiPlayerMode::Multiplayer),
        {race_test::gameParticipant(0, RaceParticipant::Purpose::PLAYER_MULTI),
         race_test::gameParticipant(1, RaceParticipant::Purpose::ENEMY_MULTI_HUMAN)},
        false);
    EnemyControlMulti& car = remote({0.0f, 0.6f, 0.0f});
    car.raceParticipant = &scene.participant(1);
    scene.participant(1).vehicle = &car;
    scene.controller->SendDrivingInfoToEnemyOnSameDevice(report(3, {10.0f, 0.6f, 2.0f}), 100);
    engine().runFrame();
    EXPECT_FALSE(car.HasReport()) << "held back for its delay";
    run(0.2);
    ASSERT_TRUE(car.HasReport());
    EXPECT_EQ(car.latestDrivingInfomation.position, glm::vec3(15.0f, 0.6f, 2.0f));
    // An older report handed back late is not taken.
    scene.controller->SendDrivingInfoToEnemyOnSameDevice(report(2, {30.0f, 0.6f, 2.0f}), 0);
    run(0.1);
    EXPECT_EQ(car.lastUnpackedMsgNr, 3);
    scene.participant(1).vehicle = nullptr;
    car.raceParticipant = nullptr;
}

TEST_F(RemoteCar, HoldsItsGridPoseUntilTheFirstReport) {
    // Far from the origin, where an estimate of zeros would pull (or teleport) it.
    const glm::vec3 grid(60.0f, 0.6f, 80.0f);
    EnemyControlMulti& car = remote(grid);
    run(3.0);
    EXPECT_FALSE(car.HasReport());
    EXPECT_LT(glm::distance(DrivingMath::Flat(car.rigidbody->position()), DrivingMath::Flat(grid)), 0.2f);
    EXPECT_EQ(car.timeOfForcedRespawn, -1);
}

TEST_F(RemoteCar, APauseWithoutReportsDoesNotFlingIt) {
    const glm::vec3 velocity(0.0f, 0.0f, 25.0f);
    glm::vec3 reported(0.0f, 0.6f, 0.0f);
    EnemyControlMulti& car = remote(reported);
    int32_t msgNr = 0;
    for (int i = 0; i < stepsFor(2.0); ++i) {
        reported += velocity * 0.02f;
        if (i % 5 == 0) send(report(++msgNr, reported, velocity));
        engine().runFrame();
    }
    engine().setTimeScale(0.0f);
    for (int i = 0; i < 9 * 50; ++i) engine().runFrame();  // 9 s paused; the other phone says nothing
    engine().setTimeScale(1.0f);
    run(1.0);
    EXPECT_LT(glm::distance(car.posESS, reported), 30.0f) << "the estimate stays near its last report";
    EXPECT_LT(glm::distance(car.rigidbody->position(), reported), 30.0f);
    EXPECT_LT(glm::length(car.rigidbody->velocity()), 30.0f);
    EXPECT_EQ(car.timeOfForcedRespawn, -1);
}

TEST_F(RemoteCar, ReportsItCannotTrustChangeNothing) {
    EnemyControlMulti& car = remote({0.0f, 0.6f, 0.0f});
    send(report(1, {3.0f, 0.6f, 0.0f}));
    engine().runFrame();
    ASSERT_EQ(car.lastUnpackedMsgNr, 1);
    const struct {
        const char* what;
        DrivingInfo02 report;
    } cases[] = {
        {"beyond 10 km", report(2, {20000.0f, 0.0f, 0.0f})},
        {"faster than 150 m/s", report(3, {3.0f, 0.6f, 0.0f}, {0.0f, 0.0f, 200.0f})},
        {"spinning faster than 50 rad/s", [] {
             DrivingInfo02 r = report(4, {3.0f, 0.6f, 0.0f});
             r.angularVelocity = {0.0f, 60.0f, 0.0f};
             return r;
         }()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        send(k.report);
        engine().runFrame();
        EXPECT_EQ(car.lastUnpackedMsgNr, 1);
    }
    // Without a clock offset a report cannot be placed in time.
    link_->synced = false;
    send(report(5, {4.0f, 0.6f, 0.0f}));
    engine().runFrame();
    EXPECT_EQ(car.lastUnpackedMsgNr, 1);
    EXPECT_FLOAT_EQ(car.latestDrivingInfomation.position.x, 3.0f);
    // A trusted report has its inputs clamped and its rotation normalised.
    link_->synced = true;
    DrivingInfo02 loud = report(6, {4.0f, 0.6f, 0.0f});
    loud.input_Turn = 5.0f;
    loud.input_Acceleration_Raw = -3.0f;
    loud.rotation = glm::quat(2.0f, 0.0f, 0.0f, 0.0f);
    send(loud);
    engine().runFrame();
    EXPECT_EQ(car.lastUnpackedMsgNr, 6);
    EXPECT_FLOAT_EQ(car.input.turn, 1.0f);
    EXPECT_FLOAT_EQ(car.input.acceleration_Raw, -1.0f);
    EXPECT_NEAR(glm::length(car.latestDrivingInfomation.rotation), 1.0f, 1e-5f);
}

TEST_F(RemoteCar, TheLocalCarReportsOnEvenFramesWithItsRaceId) {
    auto& driver = racingCarOf<RecordedDriver>(Mode::STANDING, {0.0f, 0.6f, 0.0f}, glm::quat(1, 0, 0, 0));
    auto& peer = *pair_.second();
    peer.fetchMessages();  // what it sent while being set up, before it had a race id
    driver.SetRaceID(42);
    const int64_t firstFrame = engine().time().frameCount;
    engine().runFrames(6);
    const auto records = MessageProcessingUtils::SplitByteArrayUsingLengthHeader(peer.fetchMessages());
    std::vector<int32_t> numbers;
    for (const auto& record : records) {
        if (MessageProcessingUtils::GetKeyFromMessage(record) != MessageStructs::keyByte(Keys::DRIVING_INFO_2)) continue;
        const auto info = MessageProcessingUtils::ConvertByteArrayToStruct<DrivingInfo02>(
            MessageProcessingUtils::SplitKeyFromMessage(record));
        EXPECT_EQ(info.raceID, 42);
        numbers.push_back(info.msgNr);
    }
    // Six frames hold three even ones, whichever frame the run started on.
    EXPECT_EQ(numbers.size(), 3u) << "first frame " << firstFrame;
    for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

}  // namespace
