// The race camera against a car whose body the test moves: where it settles, how far back it
// stands at speed, how its swing is capped and softened in the air, the tilt, the water and the
// fly-through that hands over to the follow.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/math/Math.h"
#include "support/StagedCarFixture.h"
#include "vehicles/CameraShaker.h"
#include "vehicles/CameraTilter.h"

namespace {

using Mode = MainCameraControl::CameraMode;

class RaceCamera : public testsupport::StagedCarFixture {
protected:
    // Runs no frame, so the camera is still where the rig put it, and each test has to allow its
    // own settling time.
    MainCameraControl& follow(testsupport::StagedCar& car) {
        MainCameraControl& camera = cameraRig();
        camera.SetTarget(&car.object());
        camera.cameraMode = Mode::FOLLOW_TARGET_SMOOTH;
        return camera;
    }
    // The height is included. Tests that check the distance behind the car pass this through
    // horizontalLength, so the 1.7 m of height does not count.
    static glm::vec3 offsetFromCar(const MainCameraControl& camera, const testsupport::StagedCar& car) {
        return camera.transform().position() - car.transform().position();
    }
    static float horizontalLength(const glm::vec3& v) { return std::hypot(v.x, v.z); }
};

class RaceCameraAtRest : public RaceCamera, public ::testing::WithParamInterface<float> {};

TEST_P(RaceCameraAtRest, SettlesBehindAndAboveLookingAheadOfTheCar) {
    const float yaw = GetParam();
    auto& car = stagedCar({12.0f, 3.0f, -7.0f}, yaw);
    auto& camera = follow(car);
    frames(400);

    const glm::vec3 forward = engine::math::directionFromYaw(yaw);
    const glm::vec3 carPosition = car.transform().position();
    // For yaw 0 the car at (12, 3, -7) faces +z, so the camera must end at (12, 4.7, -10.9), and
    // the look point below is (12, 4.1, -2).
    const glm::vec3 expected = carPosition - 3.9f * forward + glm::vec3(0.0f, 1.7f, 0.0f);
    const glm::vec3 position = camera.transform().position();
    EXPECT_NEAR(position.x, expected.x, 1e-3f);
    EXPECT_NEAR(position.y, expected.y, 1e-3f);
    EXPECT_NEAR(position.z, expected.z, 1e-3f);
    const glm::vec3 lookPoint = carPosition + 5.0f * forward + glm::vec3(0.0f, 1.1f, 0.0f);
    // A dot product of 0.99999 allows about a quarter of a degree between the view and the line to
    // the look point.
    EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(lookPoint - position)), 0.99999f);
    EXPECT_NEAR(std::fabs(camera.angularVelocity_FinalCameraOffset), 0.0f, 1e-3f);
}

// Either side of the wrap at 180 degrees as well as plain headings.
INSTANTIATE_TEST_SUITE_P(Headings, RaceCameraAtRest, ::testing::Values(0.0f, 35.0f, 95.0f, 179.0f, -179.0f, -120.0f));

TEST_F(RaceCamera, StandsFurtherBackWithSpeedAndBoostButKeepsItsHeight) {
    auto& car = stagedCar();
    auto& camera = follow(car);
    frames(300);
    EXPECT_NEAR(horizontalLength(offsetFromCar(camera, car)), 3.9f, 1e-3f);

    // 40 m/s straight ahead along +z.
    glm::vec3 position(0.0f);
    for (int i = 0; i < 300; ++i) {
        position.z += 40.0f * 0.02f;
        // Position and velocity are kept in agreement: 40 m/s is 0.8 m per frame, 240 m over the
        // whole loop.
        place(car, position, 0.0f, {0.0f, 0.0f, 40.0f});
        frames(1);
    }
    const glm::vec3 atSpeed = offsetFromCar(camera, car);
    // The tolerance is 1 mm while the car moves 0.8 m per frame, so a camera lagging by even one
    // frame would fail here.
    EXPECT_NEAR(horizontalLength(atSpeed), 3.9f + 0.6f, 1e-3f);
    EXPECT_NEAR(atSpeed.y, 1.7f, 1e-4f);
    EXPECT_LT(atSpeed.z, 0.0f) << "still behind the car";
}

TEST_F(RaceCamera, SwingSpeedIsCappedAt120DegreesPerSecond) {
    auto& car = stagedCar();
    auto& camera = follow(car);
    frames(300);
    // 170 degrees and not 180, where both ways round would be equally long and the direction of
    // the swing open.
    place(car, {0.0f, 0.0f, 0.0f}, 170.0f);  // the car swaps ends at once
    float fastest = 0.0f;
    float previousAngle = camera.positionAngle_FinalCameraOffset;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        fastest = std::max(fastest, std::fabs(camera.angularVelocity_FinalCameraOffset));
        const float turned = engine::math::deltaAngle(previousAngle, camera.positionAngle_FinalCameraOffset);
        // The cap allows 2.4 degrees per frame, so the 170 degree turn takes at least 71 frames
        // and fits in the 150. deltaAngle keeps the step small when the angle passes the wrap.
        EXPECT_LE(std::fabs(turned), 120.0f * 0.02f + 1e-4f) << "frame " << i;
        previousAngle = camera.positionAngle_FinalCameraOffset;
    }
    // The limit above would also hold for a camera that is merely slow. Reaching the cap exactly
    // shows that the swing was really being limited.
    EXPECT_FLOAT_EQ(fastest, MainCameraControl::kMaxSwingSpeed_DEG) << "the cap is what held it";
    // And it gets there: behind the turned car again.
    frames(300);
    const glm::vec3 behind = -engine::math::directionFromYaw(170.0f);
    EXPECT_GT(glm::dot(glm::normalize(engine::math::horizontal(offsetFromCar(camera, car))), behind), 0.9999f);
}

TEST_F(RaceCamera, InTheAirTheSwingIsSofterAndTheLookSlower) {
    auto& car = stagedCar();
    auto& camera = follow(car);
    // One small turn after settling; returns the swing speed after one frame and how far the
    // view has turned after ten.
    const auto nudge = [&](float yaw) {
        // The wait brings the swing to rest and also lets factorAir reach its end value, 0 on the
        // ground and 1 in the air, before the turn is measured.
        frames(400);
        const glm::vec3 before = camera.transform().forward();
        place(car, glm::vec3(0.0f), yaw);
        frames(1);
        const float swing = camera.angularVelocity_FinalCameraOffset;
        frames(9);
        return std::pair(swing, engine::math::angle(before, camera.transform().forward()));
    };
    const auto [groundSwing, groundTurn] = nudge(10.0f);
    EXPECT_LT(camera.factorAir, 1e-6f);

    car.physicsState.wheelContacts.completeContact = false;
    car.physicsState.wheelContacts.anyContact = false;
    // The car goes back from 10 to 0 degrees, a turn of the same size as on the ground. Only the
    // direction differs, which is why the swing speeds are compared without their sign.
    const auto [airSwing, airTurn] = nudge(0.0f);
    EXPECT_NEAR(camera.factorAir, 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(airSwing) / std::fabs(groundSwing), 0.3f, 1e-3f) << "stiffness times 0.3";
    EXPECT_GT(std::fabs(groundSwing), 0.0f);
    EXPECT_GT(groundTurn, 1.0f);
    EXPECT_LT(airTurn, 0.5f * groundTurn);
}

TEST_F(RaceCamera, RollsWithTheTiltOnlyWhenSteeringByTilt) {
    struct Case {
        VehicleInput::InputMethod method;
        float tilt;
        float roll_DEG;
    };
    // Within the cap the roll is -0.6 times the tilt: 30 gives -18 and -20 gives 12. A tilt of 400
    // would give -240 and is held at -60.
    const Case cases[] = {
        {VehicleInput::InputMethod::KEYBOARD, 30.0f, 0.0f},
        {VehicleInput::InputMethod::TILTING, 30.0f, -18.0f},
        {VehicleInput::InputMethod::TILTING, -20.0f, 12.0f},
        {VehicleInput::InputMethod::TILTING, 400.0f, -60.0f},  // capped
    };
    auto& car = stagedCar();
    auto& camera = follow(car);
    ASSERT_NE(camera.tilter.get(), nullptr);
    ASSERT_NE(camera.shaker.get(), nullptr);
    for (const Case& c : cases) {
        car.input.input_Method = c.method;
        car.input.deviceTilt_DEG = c.tilt;
        frames(60);
        // Euler angles may come back as 342 where -18 is meant, so the roll is wrapped before it
        // is compared.
        const float roll = engine::math::wrapAngle180(engine::math::toEuler(camera.tilter->transform().localRotation()).z);
        EXPECT_NEAR(roll, c.roll_DEG, 1e-2f) << "tilt " << c.tilt;
        EXPECT_FALSE(camera.shaker->active) << "the follow keeps the shaker off";
    }
}

TEST_F(RaceCamera, WhileTheCarSwimsTheCameraSinksTowardTheWater) {
    auto& car = stagedCar({0.0f, -2.0f, 0.0f});
    auto& camera = follow(car);
    frames(300);
    camera.waterLevel = -3.0f;
    car.mode = Vehicle::Mode::SWIMMING;
    frames(300);
    // The height now comes from the water and not from the car: -3 + 1.3 = -1.7, where following
    // the car at -2 would give -0.3.
    EXPECT_NEAR(camera.transform().position().y, -3.0f + 1.3f, 1e-3f);
    EXPECT_NEAR(horizontalLength(offsetFromCar(camera, car)), 3.9f, 1e-3f) << "x and z still follow the car";
}

TEST_F(RaceCamera, WithoutACarControlOrWayPointsItStaysWhereItIs) {
    auto& camera = cameraRig({1.0f, 2.0f, 3.0f});
    camera.SetTarget(&engine().createObject("NotACar"));
    for (Mode mode : {Mode::FOLLOW_TARGET_SMOOTH, Mode::CAMERA_RIDE_BEGINNING,
                      Mode::CAMERA_RIDE_BEGINNING_CLOSING_IN_ON_PLAYER}) {
        camera.cameraMode = mode;
        frames(20);
        // Compared exactly, without a tolerance, so even a slight drift over the 20 frames fails.
        EXPECT_EQ(camera.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(camera.cameraMode, mode) << "nothing to hand over to";
    }
    // A fly-through that does start has 0 here after its first frame, as the next test shows.
    EXPECT_EQ(camera.lastVisitedCameraRidePosition, -2) << "a track without way points never starts the fly-through";
}

TEST_F(RaceCamera, FlyThroughClosesInOnTheCarAndBlendsIntoTheFollow) {
    auto& car = stagedCar({0.0f, 0.0f, 40.0f});
    auto& camera = cameraRig();
    camera.SetTarget(&car.object());
    camera.cameraRidePositions = {{0.0f, 8.0f, -60.0f}, {0.0f, 8.0f, -30.0f}, {0.0f, 8.0f, 0.0f}};
    camera.cameraMode = Mode::CAMERA_RIDE_BEGINNING;
    frames(1);
    EXPECT_EQ(camera.lastVisitedCameraRidePosition, 0) << "it starts on way point 0";
    // The camera is put on way point 0 and moved on within the same frame, so it is already 0.035
    // m away from it.
    EXPECT_NEAR(glm::distance(camera.transform().position(), glm::vec3(0.0f, 8.0f, -60.0f)), 35.0f * 0.05f * 0.02f, 1e-4f);

    // The counter is shared by both loops: at most 1000 frames for the way points, and 3000 for
    // the way points and the closing in together.
    int guard = 0;
    while (camera.cameraMode == Mode::CAMERA_RIDE_BEGINNING && ++guard < 1000) frames(1);
    EXPECT_EQ(camera.cameraMode, Mode::CAMERA_RIDE_BEGINNING_CLOSING_IN_ON_PLAYER);
    EXPECT_EQ(camera.lastVisitedCameraRidePosition, 2);

    while (camera.cameraMode != Mode::FOLLOW_TARGET_SMOOTH && ++guard < 3000) frames(1);
    ASSERT_EQ(camera.cameraMode, Mode::FOLLOW_TARGET_SMOOTH) << "closing in never reached the car";
    // The loop stops right after the frame that changed the mode, so the stored time must be the
    // current one. The follow begins with the air factor at 1 and no swing speed, whatever came
    // before.
    EXPECT_EQ(camera.timeOfEnteringFollowSmoothMode, engine::Clock::Now());
    EXPECT_EQ(camera.factorAir, 1.0f);
    EXPECT_EQ(camera.angularVelocity_FinalCameraOffset, 0.0f);

    frames(400);  // past the two-second blend
    // With the car at z = 40 facing +z this is (0, 1.7, 36.1), the same place a plain follow
    // settles at, so nothing of the fly-through remains.
    const glm::vec3 expected = car.transform().position() + glm::vec3(0.0f, 1.7f, -3.9f);
    EXPECT_LT(glm::distance(camera.transform().position(), expected), 1e-3f);
}

}  // namespace
