// A car driven around Northern Hills through the checkpoint sensors, and a car that falls into the
// millpond. The driving model is not in this build, so the car is carried along the ideal line:
// its body is put on the line each physics step and the sensors see it as they would a driven car.
#include <gtest/gtest.h>

#include "core/CheckpointSensor.h"
#include "core/Water.h"
#include "engine/core/Clock.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "sim/core/RaceSceneSupport.h"

namespace {

using racescene_test::RaceSceneFixture;

// Counts what the sensors report and passes it on to the scene's map controller.
class ReportSpy : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant& participant, int32_t index) override {
        reports.push_back(index);
        real->RaceParticipantInCheckpoint(participant, index);
    }
    void RaceParticipantInWater(RaceParticipant& p, const glm::vec3& position, const glm::quat& rotation,
                                float level) override {
        real->RaceParticipantInWater(p, position, rotation, level);
    }
    MapController* real = nullptr;
    std::vector<int32_t> reports;
};

// Carries a body along a line at a fixed speed, 0.3 m above it, from a distance along it (metres).
class LineCarrier : public engine::Component {
public:
    LineCarrier(const BezierCurve& line, engine::RigidBody& body, float start_m, float speed_mps)
        : line_(line), body_(body), distance_(start_m), speed_(speed_mps) {}
    void onFixedStep() override {
        const float length = line_.EstimateLength();
        const auto at = [&](float d) { return line_.GetPointOnCurveAtDistanceFromStart(std::fmod(d, length)); };
        distance_ += speed_ * engine().time().fixedDeltaTime();
        const glm::vec3 here = at(distance_);
        const glm::vec3 ahead = at(distance_ + 1.0f);
        const glm::quat heading = engine::math::lookRotation(ahead - here, glm::vec3(0, 1, 0));
        body_.teleport(here + glm::vec3(0.0f, 0.3f, 0.0f), heading);
    }
    float distance() const { return distance_; }

private:
    const BezierCurve& line_;
    engine::RigidBody& body_;
    float distance_;
    float speed_;
};

class RaceOnHills : public RaceSceneFixture {};

TEST_F(RaceOnHills, ACarDrivenAlongTheIdealLineCrossesEverySensorOnceAndFinishesOneLap) {
    loadTrack("Alpha_Map_005");
    Race& race = singleplayerRace(AvailableMaps::Hills, RaceDirection::NORMAL, {player(0, 0)}, 1);
    engine().runFrames(3);
    VehicleBaseControl* car = carOf(race, 0);
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(car->IsSetUp());
    race.startTime = engine::Clock::Now();
    car->mode = VehicleMode::RACING;

    auto& spy = engine().createObject("Spy").addComponent<ReportSpy>();
    spy.real = map_;
    for (CheckpointSensor* sensor : engine().findComponents<CheckpointSensor>()) sensor->SetMapController(&spy);

    const BezierCurve& line = *race.bezierCurves.at(0);
    const float lap = line.EstimateLength();
    car->rigidbody->setUseGravity(false);
    // From 20 m before the start line to 20 m past it, a lap later.
    auto& carrier = car->object().addComponent<LineCarrier>(line, *car->rigidbody, lap - 20.0f, 50.0f);
    while (carrier.distance() < 2.0f * lap + 20.0f) engine().runFrame();

    const int last = race.LastCheckpointIndex();
    std::vector<int32_t> expected{0};
    for (int i = 1; i <= last; ++i) expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(spy.reports, expected);
    RaceParticipant& participant = *race.GetParticipantForID(0);
    EXPECT_EQ(participant.raceState, RaceParticipant::State::IN_FINISH);
    EXPECT_EQ(participant.lap_official, 2);
    EXPECT_EQ(participant.lap_displayed, 1);
    EXPECT_GT(participant.raceTime, 0);
    EXPECT_TRUE(race.isPlayerFinished);
    EXPECT_EQ(car->mode, VehicleMode::SLOW_DOWN_AFTER_FINISHING);
}

TEST_F(RaceOnHills, ACarInTheWaterComesBackTwoMetresAboveTheRespawnPointAfterOneAndAHalfSeconds) {
    loadTrack("Alpha_Map_005");
    Race& race = singleplayerRace(AvailableMaps::Hills, RaceDirection::NORMAL, {player(0, 0)});
    engine().runFrames(3);
    VehicleBaseControl* car = carOf(race, 0);
    ASSERT_NE(car, nullptr);
    car->mode = VehicleMode::RACING;
    Water* water = engine().findComponent<Water>();
    ASSERT_NE(water, nullptr);
    const engine::SceneObject* respawn = water->object().findChild("RespawnPosition");
    const glm::vec3 pond = water->object().transform().position();

    // Into the pond through its trigger.
    car->rigidbody->teleport(pond, glm::quat(1, 0, 0, 0));
    engine().runFrame();
    ASSERT_EQ(car->mode, VehicleMode::SWIMMING);
    EXPECT_FLOAT_EQ(camera_->waterLevel, pond.y);
    EXPECT_FLOAT_EQ(car->physicsState.waterLevel, pond.y);

    // A second entry while swimming is ignored: no second respawn, not to its pose.
    engine().runFrames(24);
    map_->RaceParticipantInWater(*race.GetParticipantForID(0), {0, 50, 0}, glm::quat(1, 0, 0, 0), -7.0f);
    EXPECT_FLOAT_EQ(car->physicsState.waterLevel, pond.y);
    // A pause stops the clock of the respawn.
    engine().setTimeScale(0.0f);
    engine().runFrames(200);
    EXPECT_EQ(car->mode, VehicleMode::SWIMMING);
    engine().setTimeScale(1.0f);

    int frames = 25;  // 0.5 s of game time so far
    while (car->mode == VehicleMode::SWIMMING && frames < 200) {
        engine().runFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 75, 1);  // 1.5 s at 0.02 s a frame, give or take the frame it fell in
    EXPECT_EQ(car->mode, VehicleMode::RACING);
    EXPECT_TRUE(car->rigidbody->useGravity());
    EXPECT_EQ(car->rigidbody->position(), respawn->transform().position() + glm::vec3(0, 2, 0));
    EXPECT_NEAR(std::abs(glm::dot(car->rigidbody->rotation(), respawn->transform().rotation())), 1.0f, 1e-5f);

    // The ignored entry left no respawn behind.
    const glm::vec3 away(0.0f, 30.0f, 0.0f);
    // Held still: the driving model would pull a car in the air down even without gravity.
    car->rigidbody->setKinematic(true);
    car->rigidbody->teleport(away, glm::quat(1, 0, 0, 0));
    engine().runFrames(100);
    EXPECT_NEAR(glm::length(car->rigidbody->position() - away), 0.0f, 1e-3f);
}

}  // namespace
