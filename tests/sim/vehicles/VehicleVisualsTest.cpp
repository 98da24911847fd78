// A car's per-frame visuals with a physics state the test sets: the body follow, wheels, lean
// springs, hovering, and the effects and details chosen by the distance to the race camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/IMapController.h"
#include "core/RaceControllerHooks.h"
#include "core/SingleplayerRace.h"
#include "engine/core/Clock.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleEmitter.h"
#include "support/StagedCarFixture.h"
#include "vehicles/SmokeMaterials.h"

namespace {

using Model = VehicleDatabase::AvailableVehicles;
using testsupport::StagedCar;
// The expected values below are worked out for this step, so a rate per second becomes a share per
// frame: 10 m/s moves a car 0.2 m. The literal 20 ms in the steering test is the same step in
// clock units and has to change along with it.
constexpr float kDt = 0.02f;  // seconds, one headless frame

// The component is dereferenced unchecked, so the object passed in must carry a particle emitter.
engine::ParticleEmitter& emitter(engine::SceneObject* o) { return *o->getComponent<engine::ParticleEmitter>(); }
// Local yaw in degrees, wrapped, so a parent's own turn does not count and a slight left turn
// reads as a small negative number.
float yawOf(const engine::SceneObject* o) {
    return engine::math::wrapAngle180(engine::math::toEuler(o->transform().localRotation()).y);
}

class VehicleVisuals : public testsupport::StagedCarFixture {};

struct FollowCase {
    Model model;
    // At 0.02 s, 60 dt is 1.2, so 0.36 stands for a = 0.3 and 0.12 for a = 0.1.
    float rate;  // per frame at 50 frames per second: 60 dt a
};

class BodyFollow : public VehicleVisuals, public ::testing::WithParamInterface<FollowCase> {};

// The first frame pins the rate, the next 200 pin the end point. Moving only the body leaves the
// visible car 10 m behind; one frame closes 3.6 m at rate 0.36 or 1.2 m at 0.12. Even at the slow
// rate the gap left after 200 more frames is 10 x 0.88^200, far below the tolerance.
TEST_P(BodyFollow, TheVisibleCarCatchesUpWithItsBodyAtTheModelsRate) {
    const auto [model, rate] = GetParam();
    StagedCar& car = stagedCar(glm::vec3(0.0f), 0.0f, model);
    place(car, {10.0f, 0.0f, 0.0f}, 90.0f);
    frames(1);
    EXPECT_NEAR(car.transform().position().x, 10.0f * rate, 1e-4f);
    const float turned = engine::math::angle(engine::math::kIdentity, car.transform().rotation());
    EXPECT_GT(turned, 0.0f);
    // The turn is bounded rather than pinned: it has to start in the first frame but may exceed
    // the plain share by at most a fifth, 38.9 degrees at rate 0.36 and 13.0 at 0.12.
    EXPECT_LT(turned, 90.0f * rate * 1.2f);
    frames(200);
    EXPECT_NEAR(glm::distance(car.transform().position(), glm::vec3(10.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_LT(engine::math::angle(car.rigidbody->rotation(), car.transform().rotation()), 0.05f);
    EXPECT_EQ(car.visibleVehicle->transform().position(), car.transform().position()) << "the visible body rides along";
}

INSTANTIATE_TEST_SUITE_P(Models, BodyFollow,
                         ::testing::Values(FollowCase{Model::CompactRallyCar, 0.36f}, FollowCase{Model::Airplane, 0.12f},
                                           FollowCase{Model::LevitatingCar, 0.12f}));

// The lead is added before the follow pulls back, which the expected value depends on. 10 m/s over
// 0.02 s, times 0.9, puts the car 0.18 m ahead; the follow then takes back 36 % toward the body at
// the origin, leaving 0.1152 m. In the opposite order the full 0.18 m would remain.
TEST_F(VehicleVisuals, TheFollowRunsAheadAlongTheMeanVelocity) {
    StagedCar& car = stagedCar();
    car.physicsState.velocity_meanRecent = {0.0f, 0.0f, 10.0f};  // the body itself stays put
    frames(1);
    EXPECT_NEAR(car.transform().position().z, 10.0f * kDt * 0.9f * (1.0f - 0.36f), 1e-5f);
}

TEST_F(VehicleVisuals, WheelsSitAtTheirPlacesAndSpinWithTheSpeed) {
    StagedCar& car = stagedCar();
    car.physicsState.velocity_local = {0.0f, 0.0f, 10.0f};
    frames(1);
    // test_car: radius 0.35 m, front axle z 1.3 m, rear -1.25 m, track half-widths 0.75 m.
    EXPECT_EQ(car.wheelContainerFL->transform().localPosition(), glm::vec3(-0.75f, 0.35f, 1.3f));
    EXPECT_EQ(car.wheelContainerFR->transform().localPosition(), glm::vec3(0.75f, 0.35f, 1.3f));
    EXPECT_EQ(car.wheelContainerRL->transform().localPosition(), glm::vec3(-0.75f, 0.35f, -1.25f));
    EXPECT_EQ(car.wheelContainerRR->transform().localPosition(), glm::vec3(0.75f, 0.35f, -1.25f));
    EXPECT_NEAR(yawOf(car.wheelContainerFR), 180.0f, 1e-3f) << "the right-hand wheel is turned half round";

    // Rolling without slip: the distance covered divided by the radius gives radians, and 57.29578
    // turns them into degrees. Here 0.2 m / 0.35 m comes to about 32.7 degrees.
    const float spin = 10.0f * 57.29578f * kDt / 0.35f;  // degrees this frame
    // Gives the angle still separating the wheel's local rotation from the expected spin, so a
    // match is near zero. Comparing whole rotations also catches a spin about the wrong axis,
    // which reading a single Euler angle could miss.
    const auto spunAbout = [](const engine::SceneObject* wheel, const glm::vec3& axis, float degrees) {
        return engine::math::angle(wheel->transform().localRotation(), glm::angleAxis(glm::radians(degrees), axis));
    };
    EXPECT_LT(spunAbout(car.actualWheelFL, engine::math::kRight, spin), 0.01f);
    EXPECT_LT(spunAbout(car.actualWheelRL, engine::math::kRight, spin), 0.01f);
    // The right-hand containers are turned half round, so their local right axis points to the
    // car's left. The same rolling direction therefore needs the negated axis here.
    EXPECT_LT(spunAbout(car.actualWheelFR, -engine::math::kRight, spin), 0.01f);
    EXPECT_LT(spunAbout(car.actualWheelRR, -engine::math::kRight, spin), 0.01f);
    // Seen from the car, all four wheels roll the same way: the right-hand pivots are turned half round.
    EXPECT_NEAR(yawOf(car.wheelContainerRR), 180.0f, 1e-3f);
    const glm::quat body = car.visibleVehicle->transform().rotation();
    for (const auto* wheel : {car.actualWheelFL, car.actualWheelFR, car.actualWheelRL, car.actualWheelRR}) {
        const glm::quat inCar = glm::inverse(body) * wheel->transform().rotation();
        const glm::vec3 axis = glm::axis(inCar) * (glm::angle(inCar) > glm::pi<float>() ? -1.0f : 1.0f);
        EXPECT_GT(axis.x * glm::sign(glm::angle(inCar)), 0.0f) << wheel->name() << " rolls backwards";
    }
}

struct SteerCase {
    const char* name;
    Model model;
    bool drifting;
    // A moment measured back from the tested frame, not a clock reading; the test turns it into
    // one.
    int64_t driftEndedAgo_ms;  // -1: never drifted
    float firstStep_DEG;       // the front-left pivot's yaw after one frame with full right steering
};

class Steering : public VehicleVisuals, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TheFrontWheelsEaseTowardTheSteeringAngle) {
    const SteerCase& c = GetParam();
    StagedCar& car = stagedCar(glm::vec3(0.0f), 0.0f, c.model);
    car.input.turn = 1.0f;  // test_car steers up to 30 degrees
    car.physicsState.drifting = c.drifting;
    // The frame about to run moves the clock on by 20 ms, so that is added first. With 500 the
    // visuals then see a drift that ended 500 ms ago, not 520.
    car.physicsState.drift_timeEnd = c.driftEndedAgo_ms < 0 ? -1 : engine::Clock::Now() + 20 - c.driftEndedAgo_ms;
    frames(1);
    EXPECT_NEAR(yawOf(car.wheelContainerFL), c.firstStep_DEG, 1e-3f);
    // The right container carries an extra half turn, so equal steering shows as yaws 180 degrees
    // apart. The sign of that difference means nothing, hence the absolute value.
    EXPECT_NEAR(std::fabs(engine::math::deltaAngle(yawOf(car.wheelContainerFL), yawOf(car.wheelContainerFR))), 180.0f,
                1e-3f);
    // Six seconds is enough for the slowest easing to settle, and it also carries the case just
    // after a drift well past the 1500 ms at which the normal rate applies again.
    frames(300);
    // The size alone is compared because the drifting car and the forklift settle on the opposite
    // side.
    EXPECT_NEAR(std::fabs(car.wheelAngle), 30.0f, 1e-3f);
}

// Each expected step is the share of the 30 degree target covered in one frame: 7.2 degrees
// normally, 1.44 shortly after a drift and 3.6 the other way during one. The 500 and 1500 ms cases
// bracket the end of the slow period without fixing its exact moment.
INSTANTIATE_TEST_SUITE_P(
    Cases, Steering,
    ::testing::Values(SteerCase{"Plain", Model::CompactRallyCar, false, -1, 30.0f * 0.24f},
                      SteerCase{"JustAfterADrift", Model::CompactRallyCar, false, 500, 30.0f * 0.048f},
                      SteerCase{"LongAfterADrift", Model::CompactRallyCar, false, 1500, 30.0f * 0.24f},
                      SteerCase{"CounterSteersInADrift", Model::CompactRallyCar, true, -1, -30.0f * 0.12f},
                      SteerCase{"ForkliftSteersTheOtherWay", Model::Forklift, false, -1, -30.0f * 0.24f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleVisuals, TheAirplaneTurnsItsPropellerAndTheHoverCarHasNoWheelsToMove) {
    StagedCar& plane = stagedCar(glm::vec3(0.0f), 0.0f, Model::Airplane);
    plane.physicsState.velocity_local = {0.0f, 0.0f, -5.0f};
    // The starting rotation is kept because the turn is measured relative to it; the assembly may
    // have left the propeller at an angle.
    const glm::quat before = plane.actualPropellor->transform().localRotation();
    frames(1);
    // Speed counts by its size, so flying backwards at 5 still turns the propeller forward, and
    // the added 10 keeps it turning at a standstill. That makes 15 rad/s, about 17.2 degrees in
    // this frame.
    const float turn = kDt * 57.29578f * (5.0f + 10.0f);
    EXPECT_LT(engine::math::angle(plane.actualPropellor->transform().localRotation(),
                                  before * glm::angleAxis(glm::radians(turn), engine::math::kForward)),
              0.01f);

    StagedCar& hover = stagedCar({20.0f, 0.0f, 0.0f}, 0.0f, Model::LevitatingCar);
    // Full steering would turn the front containers of a wheeled car; here they must keep their
    // untouched local pose, which is why the comparisons below are exact.
    hover.input.turn = 1.0f;
    frames(5);
    EXPECT_EQ(hover.wheelContainerFL->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(hover.wheelContainerFL->transform().localRotation(), engine::math::kIdentity);
}

class LeanSprings : public VehicleVisuals {
protected:
    // The participants belong to this derived fixture and are destroyed before the base fixture's
    // cars. Clearing the borrowed pointers keeps a car from holding a dead participant while it is
    // torn down.
    void TearDown() override {
        for (StagedCar* car : cars_) car->raceParticipant = nullptr;  // the race dies before the cars
    }
    // A car with usable lean tuning; an opponent when a race participant of that purpose is given.
    StagedCar& leaningCar(const glm::vec3& position, Model model = Model::CompactRallyCar,
                          RaceParticipantPurpose purpose = RaceParticipantPurpose::NONE) {
        StagedCar& car = stagedCar(position, 0.0f, model);
        auto& s = car.specsModified;
        s.visualLeanAngle_Forward_Activeness = 10.0f;
        s.visualLeanAngle_Forward_Inertia = 100.0f;
        s.visualLeanAngle_Forward_Max = 3.0f;
        s.visualLeanAngle_Side_Activeness = 3.0f;
        s.visualLeanAngle_Side_Inertia = 100.0f;
        s.visualLeanAngle_Side_Max = 4.0f;
        if (purpose != RaceParticipantPurpose::NONE) {
            // The index is taken from the size before the push, so participants are numbered from
            // 0. Holding them by unique_ptr keeps the address given to the car valid when the
            // vector grows.
            participants_.push_back(RaceParticipant::GenerateNew(purpose, static_cast<int32_t>(participants_.size())));
            car.raceParticipant = participants_.back().get();
        }
        cars_.push_back(&car);
        return car;
    }
    // Wrapping lets a slight negative lean compare as -2 rather than 358. These are world angles,
    // so they equal the lean only while the car itself stands level at zero yaw, as in these
    // tests.
    static glm::vec3 chassisAngles(const StagedCar& car) {
        const glm::vec3 e = engine::math::toEuler(car.chassisGO->transform().rotation());
        return {engine::math::wrapAngle180(e.x), engine::math::wrapAngle180(e.y), engine::math::wrapAngle180(e.z)};
    }

    std::vector<std::unique_ptr<RaceParticipant>> participants_;
    std::vector<StagedCar*> cars_;
};

TEST_F(LeanSprings, TheBodyPitchesWithTheAccelerationAndAnOpponentLeansMuchLess) {
    StagedCar& player = leaningCar({0.0f, 0.0f, 0.0f}, Model::CompactRallyCar, RaceParticipantPurpose::PLAYER_SINGLE);
    StagedCar& opponent = leaningCar({10.0f, 0.0f, 0.0f}, Model::CompactRallyCar, RaceParticipantPurpose::ENEMY_SINGLE_KI);
    // An acceleration of 2 settles at 2 degrees, inside the forward cap of 3, so the balance is
    // tested and not the clamp.
    for (StagedCar* car : {&player, &opponent}) car->physicsState.set_acceleration_displayed(2.0f);
    frames(600);
    // At rest the spring balances 10 x acceleration against 10 x lean: 2 degrees, nose up.
    EXPECT_NEAR(chassisAngles(player).x, -2.0f, 1e-3f);
    EXPECT_LT(std::fabs(chassisAngles(opponent).x), 0.4f * 2.0f);
    EXPECT_GT(std::fabs(chassisAngles(opponent).x), 0.0f);
    // The near and the far body share one lean, so switching detail does not make the car jump.
    EXPECT_EQ(player.totalGO->transform().rotation(), player.chassisGO->transform().rotation());

    // Without drive and with a spring too heavy to move, what is left is the opponent's 30 % per frame.
    for (StagedCar* car : {&player, &opponent}) {
        car->physicsState.set_acceleration_displayed(0.0f);
        // The huge inertia makes the spring's own pull over a frame negligible, and the zeroed
        // rate leaves no motion to carry over. The player's lean thus stays at 1, while the
        // opponent's shrinks by the damping alone: 1, 0.7, 0.49.
        car->specsModified.visualLeanAngle_Forward_Inertia = 1e9f;
        car->xAcc = 1.0f;
        car->xdotAcc = 0.0f;
    }
    frames(1);
    EXPECT_NEAR(player.xAcc, 1.0f, 1e-5f);
    EXPECT_NEAR(opponent.xAcc, 0.7f, 1e-5f);
    frames(1);
    EXPECT_NEAR(opponent.xAcc, 0.49f, 1e-5f);
}

TEST_F(LeanSprings, CornersRollTheBodyOutwardAndTheFlyingModelsInward) {
    StagedCar& car = leaningCar({0.0f, 0.0f, 0.0f});
    StagedCar& plane = leaningCar({10.0f, 0.0f, 0.0f}, Model::Airplane);
    for (StagedCar* c : {&car, &plane}) {
        c->physicsState.angularVelocity_local = {0.0f, 0.5f, 0.0f};  // rad/s
        c->physicsState.velocity_local = {0.0f, 0.0f, 10.0f};
    }
    frames(600);
    // Balance: 3 x 0.5 x 10 = 15 against 15 x roll (22.5 x roll, sign turned, when flying).
    EXPECT_NEAR(chassisAngles(car).z, 1.0f, 1e-3f);
    EXPECT_NEAR(chassisAngles(plane).z, -15.0f / 22.5f, 1e-3f);

    // The drive becomes 3 x 5 x 10 = 150, which would balance at 10 degrees of roll without the
    // cap.
    car.physicsState.angularVelocity_local.y = 5.0f;  // far beyond the 4 degree cap
    frames(600);
    EXPECT_NEAR(chassisAngles(car).z, 4.0f, 1e-3f);
}

// Zero inertia has to mean no lean at all, even under strong drive. The lean values are compared
// exactly, so a tiny drift or a NaN would fail as well.
TEST_F(LeanSprings, ACarWithoutLeanInertiaNeverLeans) {
    StagedCar& car = leaningCar({0.0f, 0.0f, 0.0f});
    car.specsModified.visualLeanAngle_Forward_Inertia = 0.0f;
    car.specsModified.visualLeanAngle_Side_Inertia = 0.0f;
    car.physicsState.set_acceleration_displayed(50.0f);
    car.physicsState.angularVelocity_local = {0.0f, 3.0f, 0.0f};
    car.physicsState.velocity_local = {0.0f, 0.0f, 30.0f};
    frames(60);
    EXPECT_EQ(car.xAcc, 0.0f);
    EXPECT_EQ(car.xTurn, 0.0f);
    EXPECT_LT(engine::math::angle(car.chassisGO->transform().rotation(), car.transform().rotation()), 1e-3f);
}

TEST_F(LeanSprings, HoverCarsFloatBetweenTheirHeightsAndWheeledCarsStayDown) {
    StagedCar& hover = leaningCar({0.0f, 0.0f, 0.0f}, Model::LevitatingCar);
    StagedCar& car = leaningCar({10.0f, 0.0f, 0.0f});
    // Both cars get the same contact state, so the model alone decides which of them floats.
    for (StagedCar* c : {&hover, &car}) c->physicsState.wheelContacts = {};
    for (int i = 0; i < 20; ++i) {
        frames(50);
        const float height = hover.chassisGO->transform().localPosition().y;
        // Each round is one second. The range is first checked at i = 4, after 250 frames; before
        // that only the agreement of the two bodies and the wheeled car's zero offset are tested.
        if (i > 3) {  // once it has risen
            EXPECT_GE(height, 0.35f - 1e-3f);
            EXPECT_LE(height, 0.65f + 1e-3f);
        }
        EXPECT_EQ(hover.totalGO->transform().localPosition().y, height);
        EXPECT_EQ(car.chassisGO->transform().localPosition(), glm::vec3(0.0f));
    }
}

// Effects need the whole race chain: participant, race, race controller, scene builder, camera.
class NoRaceController : public RaceControllerHooks {
public:
    void ActivateItem(RaceParticipant&) override {}
    void AgressiveBoostingAsPlayer() override {}
    void SetPostProcessingBoostEffect(bool) override {}
};

class StubMapController : public IMapController {
public:
    void RaceParticipantInCheckpoint(RaceParticipant&, int32_t) override {}
    void RaceParticipantInWater(RaceParticipant&, const glm::vec3&, const glm::quat&, float) override {}
};

class VisualEffects : public VehicleVisuals {
protected:
    // The car pointer stays null in a test that never calls racingCar(). Otherwise the link is cut
    // because the race, a member of this fixture, is destroyed before the base fixture's cars.
    void TearDown() override {
        if (car_) car_->raceParticipant = nullptr;
    }
    // A player's car at the origin in a race scene with its camera (which stays where it is put).
    StagedCar& racingCar(Model model = Model::CompactRallyCar) {
        // The race is built before the car because its player is what the car gets linked to. The
        // model argument affects the staged car alone; the participant is entered with the compact
        // rally car whichever model is asked for.
        const RaceBuildInformation info(SingleMultiPlayerMode::Singleplayer, 1, GameMode::VERSUS, RaceDirection::NORMAL,
                                        AvailableMaps::NOT_SELECTED, AvailableKis::EASY);
        race_ = SingleplayerRace::GenerateFromRaceBuildInformation(
            &controller_, info,
            {GameParticipant(1, "Player", RaceParticipantPurpose::PLAYER_SINGLE, AvailableVehicles::CompactRallyCar,
                             AvailabeMaterials::RED, 0)});
        car_ = &stagedCar(glm::vec3(0.0f), 0.0f, model);
        car_->raceParticipant = race_->FindPlayer();
        engine().createObject(IMapController::kObjectName).addComponent<StubMapController>();
        camera_ = &cameraRig();
        return *car_;
    }
    // Needs racingCar() first, since both pointers are null until then. The offset starts at the
    // car's current position, so its squared length is the squared distance the cases quote.
    void cameraAt(const glm::vec3& offset) { camera_->transform().setPosition(car_->transform().position() + offset); }

    // Declared before the race, which is handed its address, so it is destroyed after the race.
    NoRaceController controller_;
    std::unique_ptr<SingleplayerRace> race_;
    StagedCar* car_ = nullptr;
    MainCameraControl* camera_ = nullptr;
};

TEST_F(VisualEffects, DetailAndBrakeLightsSwitchAtTheirDistances) {
    StagedCar& car = racingCar();
    car.input.acceleration_Smoothed = -0.5f;  // braking
    struct Case {
        glm::vec3 offset;
        bool full, lights;
    };
    const Case cases[] = {
        {{10.0f, 10.0f, 20.0f}, true, false},  // exactly 600 m^2: full detail, lights already off
        {{0.0f, 0.0f, 24.4f}, true, true},      // 595 m^2
        {{24.0f, 0.0f, 5.0f}, false, false},    // 601 m^2
        {{0.0f, 0.0f, 5.0f}, true, true},
    };
    // The cases run on one car in sequence, so they cover switching away from full detail and back
    // again, not just the initial choice.
    for (const Case& c : cases) {
        cameraAt(c.offset);
        frames(1);
        SCOPED_TRACE(glm::dot(c.offset, c.offset));
        // Exactly one of the two bodies shows at any of these distances; both at once would draw
        // the car twice.
        EXPECT_EQ(car.chassisGO->activeSelf(), c.full);
        EXPECT_EQ(car.totalGO->activeSelf(), !c.full);
        EXPECT_EQ(car.wheelContainerRR->activeSelf(), c.full);
        EXPECT_EQ(car.lightsRear->activeSelf(), c.lights);
    }
    // The camera is still 5 m away from the last case, so distance cannot be what turns the lights
    // off. The braking threshold lies somewhere between -0.05 and -0.5.
    car.input.acceleration_Smoothed = -0.05f;  // not quite braking
    frames(1);
    EXPECT_FALSE(car.lightsRear->activeSelf());
}

TEST_F(VisualEffects, ThePropellerHidesFarAwayWithTheWholeDetail) {
    StagedCar& plane = racingCar(Model::Airplane);
    // Well past the 600 m^2 detail switch, the simple body is already showing while the propeller
    // stays. It has a longer range of its own, ending between 2916 and 3025 m^2.
    cameraAt({0.0f, 0.0f, 54.0f});  // 2916 m^2
    frames(1);
    EXPECT_TRUE(plane.actualPropellor->activeSelf());
    EXPECT_TRUE(plane.totalGO->activeSelf());
    cameraAt({0.0f, 0.0f, 55.0f});  // 3025 m^2
    frames(1);
    EXPECT_FALSE(plane.actualPropellor->activeSelf());
    EXPECT_FALSE(plane.chassisGO->activeSelf());
}

TEST_F(VisualEffects, SmokeDustAndFlamesEmitOnlyNearTheCamera) {
    StagedCar& car = racingCar();
    // A reference to the car's own state, so the later assignments reach the car directly.
    auto& s = car.physicsState;
    s.drifting = true;
    s.hasBoostActive = true;
    s.currentDrivingSurface = VehicleCollisionTools::DrivingSurface::Grass;
    s.velocity_local = {0.0f, 0.0f, 6.0f};
    cameraAt({0.0f, 0.0f, 28.0f});  // 784 m^2
    // Several frames are needed because the particle count checked below has to build up; one
    // frame may emit nothing.
    frames(30);
    for (engine::SceneObject* o : {car.smokeDrift_L, car.smokeDrift_R, car.smokeGrass_FL, car.smokeGrass_RR,
                                   car.boostOutlet_L, car.boostOutlet_R})
        EXPECT_TRUE(emitter(o).isPlaying()) << o->name();
    // The rates are checked against the car's current intensity, so this fixes the scaling and not
    // how fast the intensity rises.
    EXPECT_NEAR(emitter(car.smokeDrift_L).ratePerMetre, 0.35f * 0.8f * car.particleIntensity_Drift, 1e-6f);
    EXPECT_EQ(emitter(car.smokeDrift_L).ratePerSecond, 5.0f);
    EXPECT_NEAR(emitter(car.smokeGrass_FL).ratePerSecond, 30.0f * car.particleIntensity_Grass, 1e-4f);
    // The comparison relies on repeated loads of one name giving equal materials.
    EXPECT_EQ(emitter(car.smokeGrass_FL).material(), SmokeMaterials::Load(SmokeMaterials::kOffroadGrass));
    EXPECT_GT(emitter(car.smokeDrift_L).particleCount(), 0);

    cameraAt({20.0f, 20.0f, 0.0f});  // exactly 800 m^2
    // A single frame must do: leaving the range cuts emission at once, though the car is still
    // drifting, boosting and on grass. The 800 m^2 limit itself counts as outside.
    frames(1);
    for (engine::SceneObject* o : {car.smokeDrift_L, car.smokeGrass_FL, car.boostOutlet_R})
        EXPECT_FALSE(emitter(o).isPlaying()) << o->name();
    EXPECT_EQ(emitter(car.smokeDrift_L).ratePerSecond, 0.0f);

    // Close again, but the drift is over and the car is back on asphalt: both fade out and stop.
    cameraAt({0.0f, 0.0f, 5.0f});
    s.drifting = false;
    s.hasBoostActive = false;
    s.currentDrivingSurface = VehicleCollisionTools::DrivingSurface::Asphalt;
    // Two seconds leave time for the fade. With the camera near again, the stop can only come from
    // the changed driving state.
    frames(100);
    for (engine::SceneObject* o : {car.smokeDrift_L, car.smokeGrass_FL, car.boostOutlet_R})
        EXPECT_FALSE(emitter(o).isPlaying()) << o->name();
    EXPECT_EQ(emitter(car.smokeGrass_FL).material(), SmokeMaterials::Load(SmokeMaterials::kOffroadGrass))
        << "asphalt keeps the last dust colour";
}

TEST_F(VisualEffects, ALandingSlideSmokesAtFullIntensity) {
    StagedCar& car = racingCar();
    car.physicsState.slidingAfterLanding = true;
    // Smoke must appear even without full wheel contact, and a landing slide reaches intensity 1
    // in its first frame instead of building up.
    car.physicsState.wheelContacts.completeContact = false;
    cameraAt({0.0f, 0.0f, 5.0f});
    frames(1);
    EXPECT_EQ(car.particleIntensity_Drift, 1.0f);
    EXPECT_TRUE(emitter(car.smokeDrift_R).isPlaying());
}

TEST_F(VisualEffects, WithoutARaceCameraNothingIsSwitched) {
    StagedCar& car = stagedCar();  // a test scene: no participant, race or camera
    // The rig stands close enough for the effects and lights, but the car has no race participant
    // through which to reach it. Being near a camera is therefore not enough: the brake lights and
    // drift smoke stay off despite braking and drifting.
    cameraRig({0.0f, 0.0f, 5.0f});
    car.input.acceleration_Smoothed = -1.0f;
    car.physicsState.drifting = true;
    frames(30);
    EXPECT_TRUE(car.chassisGO->activeSelf());
    EXPECT_TRUE(car.totalGO->activeSelf()) << "as the assembly left it";
    EXPECT_FALSE(car.lightsRear->activeSelf());
    EXPECT_FALSE(emitter(car.smokeDrift_L).isPlaying());
    EXPECT_EQ(car.particleIntensity_Drift, 0.0f);
}

}  // namespace
