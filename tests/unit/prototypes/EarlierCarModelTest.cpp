// The earlier car model's speed and turn integration, moveCar_KI's turn radius and the braking estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "prototypes/DEPRECATEDVehicle.h"
#include "prototypes/Tools.h"
#include "prototypes/moveCar_KI.h"

namespace {

using Type = DEPRECATEDVehicle::MovementTypes;
// Game time advances in steps of 0.02 s, and the expected values are worked out from that step.
// The Vehicle01 tests set a movement type or steering angle on the car and call one calculation
// directly, with no frames running. Speed is passed in and changed in place, while the movement
// type stays on the car and may be switched by the call. The turn radius and braking tests need no
// engine.
constexpr float kStep = 0.02f;

class Vehicle01Test : public ::testing::Test {
protected:
    engine::Engine engine_;
    // The car is built from an object of the engine, so the engine has to be declared first:
    // members are built in order and destroyed in reverse.
    Vehicle01 car{engine_.createObject("Car")};
};

TEST_F(Vehicle01Test, BrakingFromTenStopsAfterTwoTenthsAndBacksUp) {
    car.MovementType = Type::BRAKE;
    float speed = 10.0f;
    // Each step takes 1 m/s off, a deceleration of 50 m/s^2 over 0.02 s, so nine steps leave 1 m/s
    // and the tenth reaches 0.
    for (int i = 0; i < 9; ++i) car.RecalculateCurrentSpeed(speed, kStep);
    EXPECT_NEAR(speed, 1.0f, 1e-4f);
    EXPECT_EQ(car.MovementType, Type::BRAKE);
    car.RecalculateCurrentSpeed(speed, kStep);
    EXPECT_FLOAT_EQ(speed, 0.0f);
    // The speed calculation itself changes the movement type on reaching 0. The next call with the
    // same car therefore accelerates backwards without new input.
    EXPECT_EQ(car.MovementType, Type::ACCELERATE_BACK);
    car.RecalculateCurrentSpeed(speed, kStep);
    EXPECT_NEAR(speed, -car.MaxAccelerationBack() * kStep, 1e-6f);

    car.MovementType = Type::BRAKE_BACK;
    speed = -1.0f;
    car.RecalculateCurrentSpeed(speed, kStep);
    EXPECT_FLOAT_EQ(speed, 0.0f);
    EXPECT_EQ(car.MovementType, Type::ACCELERATE);
}

TEST_F(Vehicle01Test, AccelerationFadesTowardTopSpeedButNotBelowFivePercent) {
    struct Case {
        Type type;
        float from, expected;
    } cases[] = {
        {Type::ACCELERATE, 0.0f, 35.0f * kStep},           // full push from standstill
        {Type::ACCELERATE, 25.0f, 17.5f * kStep + 25.0f},  // half way: half the push
        {Type::ACCELERATE, 49.99f, 50.0f},                 // 1.75 m/s^2 at the top, capped there
        {Type::ACCELERATE, 50.0f, 50.0f},
        {Type::ACCELERATE_BACK, -7.99f, -8.0f},            // floored at the back limit
        {Type::STAND, 12.0f, 0.0f},
    };
    for (const auto& c : cases) {
        car.MovementType = c.type;
        float speed = c.from;
        car.RecalculateCurrentSpeed(speed, kStep);
        EXPECT_NEAR(speed, c.expected, 1e-4f) << "from " << c.from;
    }
    car.MovementType = Type::ACCELERATE;
    float speed = 49.0f;
    // At 49 the fading formula alone would give 35 * 0.02 = 0.7, below the floor, so 1.75 applies.
    // The longer step of 0.1 s makes the difference measurable without reaching the cap: 49.175.
    car.RecalculateCurrentSpeed(speed, 0.1f);
    EXPECT_NEAR(speed, 49.0f + 1.75f * 0.1f, 1e-4f) << "5 % of 35 near the top, never 0";
}

TEST_F(Vehicle01Test, TurnAngleIsTheArcOverTheTurnRadius) {
    car.SteeringWheelAngle = 10.0f;
    const float radius = DEPRECATEDVehicle::kWheelBase_m / std::tan(glm::radians(10.0f));  // 12.08 m
    struct Case {
        float speed, degrees;
    } cases[] = {
        {0.0f, 0.0f},
        {5.0f, glm::degrees(5.0f * kStep / radius)},
        {20.0f, glm::degrees(20.0f * kStep / radius)},
        {-10.0f, -glm::degrees(10.0f * kStep / radius)},
    };
    for (const auto& c : cases) EXPECT_NEAR(car.CalculateCurrentCarTurnAngle(c.speed, kStep), c.degrees, 1e-5f) << c.speed;
    // A plain number guards against the table repeating a mistake in the formula: 20 * 0.02 = 0.4
    // m of arc over 12.08 m is 0.0331 rad, or 1.897 degrees.
    EXPECT_NEAR(car.CalculateCurrentCarTurnAngle(20.0f, kStep), 1.897f, 1e-3f);
    car.SteeringWheelAngle = -10.0f;
    EXPECT_LT(car.CalculateCurrentCarTurnAngle(20.0f, kStep), 0.0f) << "steering left turns left";
    // Straight wheels have no finite turn radius, and the result must still be exactly 0.
    car.SteeringWheelAngle = 0.0f;
    EXPECT_FLOAT_EQ(car.CalculateCurrentCarTurnAngle(20.0f, kStep), 0.0f);
}

TEST(moveCar_KI, TurnRadiusBySpeedAndSteering) {
    moveCar_KI car;
    struct Case {
        float speed, steering, radius;
    } cases[] = {
        {5.0f, 1.0f, 10.0f},     // below 15 % of top speed: the tightest turn
        {10.0f, -1.0f, 10.0f},
        {35.0f, 1.0f, 30.0f},    // half speed
        {70.0f, 1.0f, 50.0f},
        {35.0f, 0.5f, 65.0f},    // half steering: half way to the "infinite" radius
        {35.0f, 0.0f, 100.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(car.TurnRadius(c.speed, c.steering), c.radius, 1e-4f) << c.speed << " " << c.steering;
}

TEST(Tools, BrakingDistanceIsPositiveAndNeedsADeceleration) {
    // The results fit (speed^2 - aim^2) / (2 * deceleration) plus 2 %: (400 - 100) / 10 = 30
    // becomes 30.6.
    EXPECT_NEAR(Tools::EstimateBrakingDistance(20.0f, 10.0f, 5.0f), 30.6f, 1e-4f);
    EXPECT_NEAR(Tools::EstimateBrakingDistance(10.0f, 0.0f, 50.0f), 1.02f, 1e-5f);
    EXPECT_FLOAT_EQ(Tools::EstimateBrakingDistance(10.0f, 20.0f, 5.0f), 0.0f) << "already slower than the aim";
    // NaN compares false with every number, so a plain test for "zero or less" would let it
    // through.
    for (float bad : {0.0f, -3.0f, NAN}) EXPECT_THROW(Tools::EstimateBrakingDistance(20.0f, 10.0f, bad), std::invalid_argument);
}

}  // namespace
