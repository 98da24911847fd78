// The physics step of a racing car on flat ground and on the test oval: the grid hold, coming to
// rest, the rocket-hit spin and its recovery, self-righting after a roll-over, floating in water
// and the cadences of the limits and probes.
#include <gtest/gtest.h>

#include <cmath>

#include "sim/vehicles/DrivingSupport.h"
#include "vehicles/DrivingMath.h"
#include "vehicles/DrivingTime.h"

namespace {

class DrivingModes : public drivingtest::DrivingFixture {};

class GridHold : public drivingtest::DrivingFixture {
protected:
    // Drops a standing car at a pose and returns the farthest (metres) it strays over 4 s once settled.
    float strayOverFourSeconds_m(const glm::vec3& position, const glm::quat& rotation) {
        auto& car = racingCarOf<drivingtest::TestDriver>(Vehicle::Mode::STANDING, position, rotation);
        run(0.5);
        EXPECT_TRUE(car.physicsState.wheelContacts.completeContact);
        const glm::vec3 settled = car.rigidbody->position();
        float farthest_m = 0.0f;
        runWhile(4.0, [&] {
            farthest_m = std::max(farthest_m, glm::length(car.rigidbody->position() - settled));
            return true;
        });
        removeCar(car);
        return farthest_m;
    }
};

TEST_F(GridHold, KeepsACarWithinACentimetreForFourSecondsOnAFlatBox) {
    flatAsphalt();
    EXPECT_LT(strayOverFourSeconds_m({0.0f, 0.3f, 0.0f}, glm::quat(1, 0, 0, 0)), 0.01f);
}

TEST_F(GridHold, KeepsACarWithinACentimetreForFourSecondsOnTheOvalsGrid) {
    testOval();
    for (int slot = 0; slot < 12; slot += 3) {
        SCOPED_TRACE(slot);
        const auto& t = gridSlot(slot).transform();
        EXPECT_LT(strayOverFourSeconds_m(t.position(), t.rotation()), 0.01f);
    }
}

TEST_F(DrivingModes, ACarReleasedAtTenMetresPerSecondComesToRestAndStays) {
    flatAsphalt();
    for (auto mode : {Vehicle::Mode::STANDING, Vehicle::Mode::RACING, Vehicle::Mode::SLOW_DOWN_AFTER_FINISHING}) {
        SCOPED_TRACE(static_cast<int>(mode));
        auto& car = racingCar(mode, {static_cast<float>(mode) * 10.0f, 0.02f, 0.0f});
        car.rigidbody->setVelocity({0.0f, 0.0f, 10.0f});
        float slowest = 10.0f;
        // The holds bring the car to rest without turning its motion round.
        runWhile(40.0, [&] {
            slowest = std::min(slowest, forwardSpeed(car));
            return true;
        });
        EXPECT_GT(slowest, -0.05f);
        const glm::vec3 rest = car.rigidbody->position();
        run(2.0);
        EXPECT_LT(glm::length(car.rigidbody->position() - rest), 0.005f);
        EXPECT_LT(car.physicsState.velocity_TotalMagnitude, 0.01f);
        removeCar(car);
    }
}

TEST_F(DrivingModes, TheStandStillHoldDampsInsteadOfReversingTheMotion) {
    flatAsphalt();
    auto& car = racingCar(Vehicle::Mode::RACING);
    car.rigidbody->setVelocity({0.0f, 0.0f, 1.5f});  // below 2 m/s without throttle: the hold
    engine().runFrame();
    engine().runFrame();
    EXPECT_LT(std::fabs(forwardSpeed(car)), 0.1f);
}

TEST_F(DrivingModes, RocketHitSpinLastsItsWindowThenTurnsBackToTheFormerHeading) {
    flatAsphalt();
    auto& car = racingCar(Vehicle::Mode::RACING, {0.0f, 0.02f, 0.0f}, 30.0f);
    run(0.5);
    car.physicsState.hasToStartRocketSpin = true;
    engine().runFrame();
    const int64_t hit = car.physicsState.timeOfStartRocketSpin;
    ASSERT_NE(hit, -1);
    const glm::vec3 headingBefore = car.physicsState.forward_beforeRocketHit;
    EXPECT_NEAR(engine::math::yawOf(headingBefore), 30.0f, 0.5f);

    // A second hit during the spin restarts it but keeps the first heading.
    run(0.5);
    car.physicsState.hasToStartRocketSpin = true;
    engine().runFrame();
    const int64_t rehit = car.physicsState.timeOfStartRocketSpin;
    EXPECT_EQ(car.physicsState.forward_beforeRocketHit, headingBefore);

    int64_t ended = -1;
    runWhile(8.0, [&] {
        if (car.physicsState.isRocketSpinning) return true;
        ended = DrivingTime::Now();
        return false;
    });
    ASSERT_NE(ended, -1);
    EXPECT_GE(ended - rehit, 1500);
    const float off_deg = std::fabs(engine::math::deltaAngle(30.0f, yawOf(car)));
    // Ended by its rule: back within about 13.5 degrees, or 6 s after the hit.
    EXPECT_TRUE(off_deg < 13.6f || ended - rehit >= 6000) << off_deg << " deg after " << ended - rehit << " ms";
}

TEST_F(DrivingModes, APauseDoesNotUseUpTheSpinWindow) {
    flatAsphalt();
    auto& car = racingCar(Vehicle::Mode::RACING);
    car.physicsState.hasToStartRocketSpin = true;
    engine().runFrame();
    run(0.5);
    engine().setTimeScale(0.0f);
    run(3.0);  // three real seconds of pause
    engine().setTimeScale(1.0f);
    engine().runFrame();
    EXPECT_TRUE(car.physicsState.isRocketSpinning);
    EXPECT_LT(car.physicsState.angularVelocity_local.y, -5.0f);  // still the hard spin, not the recovery
}

TEST_F(DrivingModes, AnOverturnedCarRightsItselfOnlyAfterTheArmingDelay) {
    flatAsphalt();
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        const glm::quat upsideDown = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                                     glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1));
        auto& car = racingCarOf<drivingtest::TestDriver>(Vehicle::Mode::RACING, {yaw, 1.2f, 30.0f}, upsideDown);
        const auto upY = [&] { return (car.rigidbody->rotation() * glm::vec3(0, 1, 0)).y; };
        int64_t armed = -1;
        runWhile(3.0, [&] {
            if (car.physicsState.flippingOverAgain && armed == -1) armed = car.physicsState.timeRoofContactEnter;
            // Before the second is up the car still lies on its roof.
            if (armed != -1 && DrivingTime::Now() < armed + 950) {
                EXPECT_LT(upY(), -0.5f);
            }
            return true;
        });
        ASSERT_NE(armed, -1);
        run(5.0);
        EXPECT_GT(upY(), 0.95f);
        EXPECT_TRUE(car.physicsState.wheelContacts.completeContact);
        EXPECT_FALSE(car.physicsState.flippingOverAgain);
        removeCar(car);
    }
}

TEST_F(DrivingModes, InWaterTheCarFloatsBelowTheSurfaceAndLeavesToItsSavedMode) {
    flatAsphalt();
    auto& car = racingCar(Vehicle::Mode::RACING, {0.0f, 6.0f, 0.0f});
    car.rigidbody->setVelocity({2.0f, -3.0f, 4.0f});
    const float waterLevel_m = 5.0f;
    car.EnableWaterPhysics(waterLevel_m);
    car.EnableWaterPhysics(9.0f);  // a second entry keeps the first level and saved mode
    EXPECT_FALSE(car.rigidbody->useGravity());
    run(6.0);
    EXPECT_FALSE(car.physicsState.divingIntoWater);
    float lowest = 1e9f, highest = -1e9f;
    runWhile(6.0, [&] {
        lowest = std::min(lowest, car.rigidbody->position().y);
        highest = std::max(highest, car.rigidbody->position().y);
        return true;
    });
    const float floatHeight = waterLevel_m - 1.1f;
    EXPECT_NEAR(lowest, floatHeight, 0.35f);
    EXPECT_NEAR(highest, floatHeight, 0.35f);
    EXPECT_LT(glm::length(DrivingMath::Flat(car.rigidbody->velocity())), 0.05f);  // drifting on the water stops
    car.DisableWaterPhysics();
    EXPECT_EQ(car.mode, Vehicle::Mode::RACING);
    EXPECT_TRUE(car.rigidbody->useGravity());
}

// Counts the limit refreshes a car asks for.
class CountingCar : public drivingtest::TestDriver {
public:
    int refreshes = 0;
    void UpdateCurrentlyUsedSpecifications() override { ++refreshes; }
};

TEST_F(DrivingModes, CadencesCountPhysicsStepsWhateverTheFrameRate) {
    flatAsphalt();
    auto& car = racingCarOf<CountingCar>(Vehicle::Mode::RACING, {0, 0.02f, 0}, glm::quat(1, 0, 0, 0));
    const int64_t firstStep = engine().time().fixedStepCount;
    car.refreshes = 0;
    // Frames of 0, 1 and 2 steps: a frame-counter cadence would skip or double refreshes.
    for (int i = 0; i < 40; ++i) engine().runFrame(i % 3 == 0 ? 0.04 : (i % 3 == 1 ? 0.005 : 0.015));
    int64_t due = 0;
    for (int64_t step = firstStep; step < engine().time().fixedStepCount; ++step) due += DrivingTime::LimitsRefreshDue(step);
    EXPECT_GT(due, 0);
    EXPECT_EQ(car.refreshes, due);
}

}  // namespace
