// Ray-suspension wheels on a box car: ride height, driving, braking, inactive wheels, bad sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/WheelCollider.h"
#include "support/PhysicsFixture.h"

namespace {

// Builds a box car on flat ground with four ray-suspension wheels below a holder object, then
// steps the physics and compares the car's motion with simple statics. Tests act through the
// wheels' torque and steering fields and read the result from the body, the wheel loads and the
// wheel poses. Most let the car settle first, because it starts above its ride height. A step
// lasts 0.02 s, so 50 steps make one second.
class WheelColliderTest : public testsupport::PhysicsFixture {
protected:
    static constexpr float kMass = 1500.0f;

    WheelColliderTest() {
        ground(0.0f, {400.0f, 1.0f, 400.0f});
        auto& root = engine().createObject("Car");
        root.transform().setPosition({0.0f, 1.0f, 0.0f});
        root.addComponent<engine::BoxCollider>(glm::vec3(2.0f, 0.6f, 4.0f));
        body = &root.addComponent<engine::RigidBody>();
        body->setMass(kMass);
        // Keeps the body simulated through the long rests, so torques written later act on a body
        // that is awake.
        body->setSleepingAllowed(false);
        auto& holder = engine().createObject("WheelColliders", &root);
        // The order is relied on below: wheels 0 and 1 are the front pair, which the tests drive
        // and steer, and wheels 2 and 3 are the rear pair. Even indices are on the left.
        const glm::vec3 places[] = {{-0.9f, 0, 1.3f}, {0.9f, 0, 1.3f}, {-0.9f, 0, -1.3f}, {0.9f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            auto& w = engine().createObject("wheel" + std::to_string(i), &holder);
            w.transform().setLocalPosition(places[i]);
            wheels.push_back(&w.addComponent<engine::WheelCollider>());
        }
    }

    // Projects the velocity on the car's own forward axis, so sideways sliding does not count and
    // rolling backwards gives a negative value.
    float forwardSpeed() const { return glm::dot(body->velocity(), body->rotation() * glm::vec3(0, 0, 1)); }

    engine::RigidBody* body = nullptr;
    std::vector<engine::WheelCollider*> wheels;
};

TEST_F(WheelColliderTest, RestsAtItsRideHeight) {
    steps(200);
    // At rest each spring carries a quarter of the weight, 1500 * 9.81 / 4 = 3678.75 N, and
    // shortens by that force divided by its stiffness.
    const float compression = kMass * 9.81f / (4.0f * wheels[0]->spring);
    // The wheel objects sit at the body's own height, so the body rides one radius plus the
    // remaining suspension length above the ground at y = 0.
    const float rideHeight = wheels[0]->radius() + wheels[0]->suspensionDistance() - compression;
    EXPECT_NEAR(body->position().y, rideHeight, 0.015f);
    EXPECT_LT(glm::length(body->velocity()), 0.02f) << "a car left alone comes to rest";
    EXPECT_LT(glm::length(body->angularVelocity()), 0.05f);
    float total = 0.0f;
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        total += w->load();
        glm::vec3 centre;
        glm::quat rotation;
        w->GetWorldPose(centre, rotation);
        EXPECT_NEAR(centre.y, w->radius(), 0.015f);
    }
    // The four loads together must carry the weight of 14715 N, within 5 percent.
    EXPECT_NEAR(total, kMass * 9.81f, kMass * 9.81f * 0.05f);
}

TEST_F(WheelColliderTest, DrivesStraightAndStopsUnderBrakeTorque) {
    steps(50);
    for (int i = 0; i < 2; ++i) wheels[i]->motorTorque = 600.0f;
    steps(150);  // 3 s
    EXPECT_GT(body->position().z, 5.0f);
    EXPECT_NEAR(body->position().x, 0.0f, 0.2f);
    // An up axis with y above 0.98 means a tilt of less than about 11.5 degrees.
    EXPECT_GT((body->rotation() * glm::vec3(0, 1, 0)).y, 0.98f);
    const float speed = forwardSpeed();
    EXPECT_GT(speed, 3.0f);
    // All four wheels brake, and the motor torque is cleared so that it does not work against the
    // brakes.
    for (auto* w : wheels) {
        w->motorTorque = 0.0f;
        w->brakeTorque = 1500.0f;
    }
    steps(150);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.05f);
    const float stoppedAt = body->position().z;
    steps(50);
    EXPECT_NEAR(body->position().z, stoppedAt, 0.02f) << "a braked car creeps";
}

TEST_F(WheelColliderTest, SteeredWheelsTurnTheCarAndThePose) {
    steps(50);
    for (int i = 0; i < 2; ++i) {
        wheels[i]->motorTorque = 400.0f;
        wheels[i]->steerAngle = 20.0f;
    }
    steps(150);
    EXPECT_GT(body->position().x, 1.0f) << "a positive steer angle turns right (+x)";
    glm::vec3 centre;
    glm::quat rotation;
    wheels[0]->GetWorldPose(centre, rotation);
    // The axle, which the wheel's roll leaves in place.
    const glm::vec3 wheelAxle = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 carRight = body->rotation() * glm::vec3(1, 0, 0);
    // Signed angle about the y axis from the car's right to the wheel's axle. It is positive when
    // the wheel turns towards +x, so it can be compared directly with steerAngle.
    const float turn = glm::degrees(std::atan2(glm::cross(carRight, wheelAxle).y, glm::dot(carRight, wheelAxle)));
    EXPECT_NEAR(turn, 20.0f, 1.0f);
}

TEST_F(WheelColliderTest, InactiveWheelsPushNothing) {
    for (auto* w : wheels) w->object().setActive(false);
    steps(150);
    // With no suspension the car drops until its 0.6 m high box touches the ground, which leaves
    // its centre at 0.3.
    EXPECT_NEAR(body->position().y, 0.3f, 0.03f) << "the body should lie on its box";
    for (auto* w : wheels) {
        EXPECT_FALSE(w->isGrounded());
        EXPECT_FLOAT_EQ(w->load(), 0.0f);
    }
}

TEST_F(WheelColliderTest, SizesOfZeroOrLessAreRefusedNamingTheObject) {
    std::vector<std::string> errors;
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // NaN needs its own case, since a plain "value <= 0" test is false for it.
    const float bad[] = {0.0f, -0.2f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float value : bad) {
        EXPECT_FALSE(wheels[1]->setRadius(value));
        EXPECT_FALSE(wheels[1]->setSuspensionDistance(value));
    }
    EXPECT_TRUE(wheels[1]->setRadius(0.4f));
    // The capture refers to the local error list, so it is removed before that list goes out of
    // scope.
    engine::Log::setCapture(nullptr);
    EXPECT_FLOAT_EQ(wheels[1]->radius(), 0.4f);
    EXPECT_FLOAT_EQ(wheels[1]->suspensionDistance(), 0.3f);
    // Four bad values through two setters give eight errors; the valid radius must add none.
    ASSERT_EQ(errors.size(), 8u);
    for (const auto& line : errors) EXPECT_NE(line.find("\"wheel1\""), std::string::npos) << line;
}

}  // namespace
