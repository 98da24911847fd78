// The force and torque sum moving a car on flat asphalt, for a mid-size, a heavy and a light model:
// top speeds forward and in reverse, the steady yaw rate, drift starts, landing slides, walls and
// the weak steering of a car whose front wheels are in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sim/vehicles/DrivingSupport.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"
#include "vehicles/VehicleTools.h"

namespace {

// Each test puts cars on flat asphalt, writes to their input or rigid body, advances the
// simulation and then reads the body or physicsState. Expected values are mostly computed from the
// car's own specsModified, so one tolerance fits the mid-size, the heavy and the light model. The
// tests that loop over the models remove each car before the next is spawned. Two tests, on the
// wall spring and on the lifted front wheels, call VehicleTools directly with copies of the
// physics state, so that two calls differ only in the one thing under test.
const char* const kModels[] = {"test_car", "heavy_car", "light_car"};

class DrivingForces : public drivingtest::DrivingFixture {
protected:
    // The raw input takes only the sign of the value, the smoothed one the value itself: 0.6 gives
    // 1 and 0.6, -0.995 gives -1 and -0.995. The input is set once and stays in force for the runs
    // that follow.
    void fullThrottle(Vehicle& car, float value = 1.0f) {
        car.input.acceleration_Raw = value < 0.0f ? -1.0f : 1.0f;
        car.input.acceleration_Smoothed = value;
    }
};

TEST_F(DrivingForces, FullThrottleReachesTheTopSpeedWithinOnePercentAndHoldsIt) {
    flatAsphalt(1000.0f);
    float x = -600.0f;
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        // Starting at z = -950 and heading along +z leaves the car the length of the ground for
        // its 40 seconds at full throttle.
        auto& car = racingCar(Vehicle::Mode::RACING, {x, 0.02f, -950.0f}, 0.0f, model);
        x += 60.0f;
        fullThrottle(car);
        const float top = car.specsModified.maxSpeedForward;
        run(30.0);
        // Held for 10 s: every 1 s mean within 1 % (single steps jolt a little over the ground mesh's seams).
        for (int second = 0; second < 10; ++second) {
            // The steps are counted rather than assumed, and returning true lets the run go on
            // until its second is over. Each second has its own mean, so a slow loss of speed
            // cannot hide in one long average.
            double sum = 0.0;
            int steps = 0;
            runWhile(1.0, [&] {
                sum += forwardSpeed(car);
                ++steps;
                return true;
            });
            EXPECT_NEAR(sum / steps, top, 0.01f * top) << "second " << second;
        }
        removeCar(car);
    }
}

TEST_F(DrivingForces, FullReverseHoldsTheReverseTopSpeedAlsoForEasedInput) {
    flatAsphalt(1000.0f);
    float x = -600.0f;
    for (const char* model : kModels)
        for (float smoothed : {-1.0f, -0.995f}) {  // held full, and the eased value that never quite gets there
            SCOPED_TRACE(testing::Message() << model << " smoothed " << smoothed);
            auto& car = racingCar(Vehicle::Mode::RACING, {x, 0.02f, 0.0f}, 0.0f, model);
            x += 40.0f;
            fullThrottle(car, smoothed);
            const float reverseTop = car.specsModified.maxSpeedBackward;
            run(25.0);
            // Forward speed is negative in reverse, hence the negated top speed.
            EXPECT_NEAR(forwardSpeed(car), -reverseTop, 0.01f * reverseTop);
            removeCar(car);
        }
}

TEST_F(DrivingForces, SteadySteeringTurnsAtTheAimedYawRate) {
    flatAsphalt(400.0f);
    float x = -300.0f;
    for (const char* model : kModels)
        for (float turn : {0.3f, -0.6f}) {
            SCOPED_TRACE(testing::Message() << model << " turn " << turn);
            auto& car = racingCar(Vehicle::Mode::RACING, {x, 0.02f, -300.0f}, 0.0f, model);
            x += 30.0f;
            fullThrottle(car, 0.6f);
            // Four seconds to gain speed on a straight line, then three with the wheel held, so
            // that the yaw rate has settled when it is read.
            run(4.0);
            car.input.turn = turn;
            run(3.0);
            // The speed is read after the turn, because the steering and the yaw rate both depend
            // on the speed at that moment.
            const float v = car.physicsState.velocity_local_MinusDriftAngle.z;
            // The faster the car, the smaller the share of the full steering angle. Turn 0.3 at 20
            // m/s gives 1.482 / 22.55 = 0.066; at 1 m/s the quotient 1.482 is cut to 1. The lower
            // bound on the speed keeps the divisor from reaching zero.
            const float a = std::clamp(turn * 4.94f / std::pow(std::clamp(std::fabs(v), 1.0f, 200.0f), 1.04f), -1.0f, 1.0f);
            const float wheelbase = std::fabs(car.paramsWheelPositions.zFront - car.paramsWheelPositions.zRear);
            // Speed over wheelbase times the sine of the steered angle, then a fixed factor. With
            // 20 m/s, a wheelbase of 2.5 m, 30 degrees at most and a share of 0.066, this is 8 *
            // 0.0345 * 1.17 = 0.32 rad/s.
            const float predicted = v / wheelbase * std::sin(a * glm::radians(car.specsModified.maxSteeringAngle_DEG)) * 1.17f;
            // Near standstill both the prediction and its tolerance shrink towards zero, so the
            // comparison would say little.
            ASSERT_GT(v, 5.0f);
            // The tolerance needs the absolute value, since turn -0.6 makes the prediction
            // negative.
            EXPECT_NEAR(car.physicsState.angularVelocity_local.y, predicted, 0.02f * std::fabs(predicted));
            removeCar(car);
        }
}

TEST_F(DrivingForces, ADriftStartsOnAHardTurnAboveItsSpeedAndNotInTheNonStartCases) {
    flatAsphalt(400.0f);
    struct Case {
        const char* what;
        float turn, speed;
        int64_t wallContactEnded_msAgo, wallProbesLost_msAgo;  // -1: never
        bool starts;
    };
    // The wall rows come in pairs around a waiting time: it ends between 400 and 600 ms after a
    // contact, and between 200 and 300 ms after the probes lose the wall.
    const Case cases[] = {
        {"hard turn at speed", 0.8f, 20.0f, -1, -1, true},
        {"barely steering", 0.04f, 20.0f, -1, -1, false},
        {"too slow", 0.8f, 9.5f, -1, -1, false},
        {"just off a wall", 0.8f, 20.0f, 400, -1, false},
        {"a while off a wall", 0.8f, 20.0f, 600, -1, true},
        {"probes just lost a wall", 0.8f, 20.0f, -1, 200, false},
        {"probes lost a wall a while ago", 0.8f, 20.0f, -1, 300, true},
    };
    float x = -300.0f;
    for (const char* model : kModels)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << model << ": " << c.what);
            auto& car = racingCar(Vehicle::Mode::RACING, {x, 0.02f, -300.0f}, 0.0f, model);
            x += 10.0f;
            car.rigidbody->setVelocity({0.0f, 0.0f, c.speed});
            fullThrottle(car);
            // These frames run before any steering or drift input, so the state already describes
            // a car moving at the set speed when the drift is asked for.
            engine().runFrames(2);
            const int64_t now = DrivingTime::Now();
            // The end times are written straight into the state, so no wall has to be built. They
            // must be set before the next frame, which decides on the drift.
            if (c.wallContactEnded_msAgo >= 0) car.physicsState.wallCollisionDirect_TimeEnd = now - c.wallContactEnded_msAgo;
            if (c.wallProbesLost_msAgo >= 0) car.physicsState.wallCollisionAlmost_TimeEnd = now - c.wallProbesLost_msAgo;
            car.input.turn = c.turn;
            car.input.drifting = true;
            engine().runFrame();
            EXPECT_EQ(car.physicsState.drifting, c.starts);
            if (c.starts) {
                // The desired angle has the opposite sign to the turn: a maximum of 40 degrees and
                // turn 0.8 would give -32.
                EXPECT_NEAR(car.physicsState.dirft_angleDesired_DEG, -car.specsModified.maxDriftAngle_DEG * c.turn, 0.5f);
                car.input.drifting = false;  // letting go ends it
                engine().runFrame();
                EXPECT_FALSE(car.physicsState.drifting);
                EXPECT_NE(car.physicsState.drift_timeEnd, -1);
            }
            removeCar(car);
        }
}

TEST_F(DrivingForces, OnlyALandingAfterMoreThan300MsInTheAirWithSideSpeedSlides) {
    flatAsphalt(400.0f);
    struct Case {
        float ledge_m;  // height of the step down at z = 0
        bool slides;
    };
    float x = -300.0f;
    for (const char* model : kModels)
        for (const Case c : {Case{2.0f, true}, Case{0.3f, false}}) {
            SCOPED_TRACE(testing::Message() << model << ", ledge " << c.ledge_m << " m");
            // The car starts 10 m before the edge at 15 m/s. With gravity of 9.81 m/s², a free
            // fall from 2 m takes about 640 ms and from 0.3 m about 250 ms, one on each side of
            // the 300 ms limit.
            plane(GameLayers::kDriveableGround, "GroundType_Asphalt", 6.0f, 3.0f, {x, c.ledge_m, -6.0f});
            auto& car = racingCar(Vehicle::Mode::RACING, {x, c.ledge_m + 0.02f, -10.0f}, 0.0f, model);
            x += 20.0f;
            fullThrottle(car);
            car.rigidbody->setVelocity({0.0f, 0.0f, 15.0f});
            bool turned = false, slid = false;
            int64_t airborne_ms = 0;  // the longest flight: a short hop after the landing is no flight
            runWhile(3.0, [&] {
                // In the air the car's heading turns 40 degrees off the way it travels.
                if (!turned && !car.physicsState.wheelContacts.completeContact) {
                    // Only the heading changes, not the velocity, so 15 m/s of travel becomes
                    // about 9.6 m/s sideways as seen from the car. It is done once, or the car
                    // would be set back to 40 degrees in each airborne step.
                    car.rigidbody->setRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)));
                    turned = true;
                }
                // Remembered across steps, because the slide may be over before the three seconds
                // are.
                slid = slid || car.physicsState.slidingAfterLanding;
                const auto& s = car.physicsState;
                // Only a finished flight counts: while the car is still in the air, the regaining
                // time is older than the losing time.
                if (s.timeOfLosingWheelGroundContact >= 0 && s.timeOfRegainingWheelGroundContact > s.timeOfLosingWheelGroundContact)
                    airborne_ms = std::max(airborne_ms, s.timeOfRegainingWheelGroundContact - s.timeOfLosingWheelGroundContact);
                return true;
            });
            // Without the turn in the air there would be no side speed, and the low ledge would
            // pass for the wrong reason.
            ASSERT_TRUE(turned);
            EXPECT_EQ(airborne_ms > 300, c.slides) << airborne_ms << " ms in the air";
            EXPECT_EQ(slid, c.slides);
            removeCar(car);
        }
}

TEST_F(DrivingForces, ACarDrivenIntoAWallIsPushedOffAndKeepsNoNaN) {
    flatAsphalt(400.0f);
    float z = -300.0f;
    for (const char* model : kModels)
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << model << (side < 0 ? " left wall" : " right wall"));
            // A wall 6 m to the side with its face at |x| = 5.5, the car heading 20 degrees into it.
            slab(GameLayers::kWallPhysical, "Untagged", {1.0f, 3.0f, 80.0f}, 3.0f, {side * 6.0f, 0.0f, z + 30.0f});
            auto& car = racingCar(Vehicle::Mode::RACING, {0.0f, 0.02f, z}, side * 20.0f, model);
            // The wall is 80 m long and reaches from z - 10 to z + 70. It stays in place when the
            // car is removed, so the next run starts 100 m further on.
            z += 100.0f;
            fullThrottle(car);
            bool touched = false;
            runWhile(4.0, [&] {
                // Remembered, since the car may have left the wall again by the end of the run.
                touched = touched || car.physicsState.hasWallCollisionDirect;
                return true;
            });
            ASSERT_TRUE(touched);
            car.input.acceleration_Raw = car.input.acceleration_Smoothed = 0.0f;
            car.input.turn = -side * 0.5f;  // steering away
            run(3.0);
            // Multiplying by side measures both walls alike: x = -4 at the left wall and x = 4 at
            // the right one both give 1.5 m from the body's position to the wall's face.
            const float gap_m = 5.5f - side * car.rigidbody->position().x;
            EXPECT_GT(gap_m, 1.0f);
            EXPECT_TRUE(finite(car.rigidbody->velocity()));
            EXPECT_TRUE(finite(car.rigidbody->position()));
            EXPECT_TRUE(std::isfinite(car.physicsState.speedFromWall));
            EXPECT_TRUE(std::isfinite(car.physicsState.accelerationFromWall));
            EXPECT_TRUE(std::isfinite(car.physicsState.currentFrictionWall));
            removeCar(car);
        }
}

TEST_F(DrivingForces, TheWallSpringIsTheSameOnBothSides) {
    flatAsphalt();
    auto& car = racingCar(Vehicle::Mode::RACING);
    car.rigidbody->setVelocity({0.0f, 0.0f, 45.0f});
    engine().runFrame();
    // Both calls set the same distance on all four probes; only the hit flags tell left from
    // right.
    const auto springOn = [&](bool left) {
        VehicleCollisionTools::SideContacts sides;
        if (left) {
            sides.hitFL = sides.hitRL = true;
        } else {
            sides.hitFR = sides.hitRR = true;
        }
        for (auto* info : {&sides.hitInfoFL, &sides.hitInfoRL, &sides.hitInfoFR, &sides.hitInfoRR}) info->distance = 0.1f;
        // Each call works on a fresh copy with the spring's speed and acceleration at zero and a
        // contact one second old, so the second result cannot depend on the first.
        VehiclePhysicsState state = car.physicsState;
        state.hasWallCollisionAlmost = true;
        state.wallCollisionAlmost_TimeStart = DrivingTime::Now() - 1000;
        state.accelerationFromWall = 0.0f;
        state.speedFromWall = 0.0f;
        const glm::vec3 F = VehicleTools::Get_Force_PushingMeFromWallAndWallFriction(sides, car.input, state,
                                                                                     *car.rigidbody, car.specsModified);
        return glm::dot(F, car.physicsState.right_global_MinusDriftAngle);  // across the car, positive to its right
    };
    const float fromLeftWall = springOn(true), fromRightWall = springOn(false);
    EXPECT_GT(fromLeftWall, 0.0f);  // away from the wall
    EXPECT_LT(fromRightWall, 0.0f);
    EXPECT_NEAR(fromLeftWall, -fromRightWall, 1e-3f * std::fabs(fromLeftWall));
}

TEST_F(DrivingForces, FrontWheelsOffTheGroundGiveATenthOfTheTorque) {
    flatAsphalt();
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        auto& car = racingCar(Vehicle::Mode::RACING, {0.0f, 0.02f, 0.0f}, 0.0f, model);
        car.rigidbody->setVelocity({0.0f, 0.0f, 12.0f});
        car.input.turn = 0.7f;
        fullThrottle(car);
        engine().runFrames(3);
        // Copies of the state and the input go in, and no frame runs between the two calls, so the
        // front contact flag is the only difference between the torques.
        const auto torqueWith = [&](bool frontOnGround) {
            VehiclePhysicsState state = car.physicsState;
            state.wheelContacts.entireFrontContact = frontOnGround;
            VehicleInput input = car.input;
            glm::vec3 F(0.0f), T(0.0f);
            VehicleTools::Get_TotalForcesAndTorques(car, F, T, state, ItemConsequence::NONE, input, *car.rigidbody,
                                                    car.specsModified, car.paramsGroundCheck, car.paramsWheelPositions,
                                                    car.antiLiftOffFactor, false);
            return T;
        };
        const glm::vec3 grounded = torqueWith(true), lifted = torqueWith(false);
        // With almost no torque on the ground, a tenth of it would match trivially.
        ASSERT_GT(glm::length(grounded), 1.0f);
        // Only the lengths are compared, not the directions: 1000 on the ground must become 100,
        // give or take 1.
        EXPECT_NEAR(glm::length(lifted), 0.1f * glm::length(grounded), 1e-3f * glm::length(grounded));
        removeCar(car);
    }
}

}  // namespace
