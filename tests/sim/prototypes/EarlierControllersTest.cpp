// The wheel-collider test car on flat ground by its keys, and the jump box's messages to moveCar_KI.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/WheelCollider.h"
#include "prototypes/DemoCarControlWheelCollider.h"
#include "prototypes/JumpingBoxMessenger.h"
#include "prototypes/moveCar_KI.h"
#include "support/PhysicsFixture.h"
#include "testbench/EarlierTestCars.h"

namespace {

// Tries two car controllers on flat ground: a wheel-collider car steered through simulated key
// presses, and moveCar_KI driven by direct calls into a trigger box. The fixture registers the car
// templates first, because wheelCar() instantiates one of them by its key. That method also sets
// the body pointer which forwardSpeed() and the checks read, so it has to run before them.
class EarlierControllersTest : public testsupport::PhysicsFixture {
protected:
    EarlierControllersTest() {
        registerGameLayers();
        testbench::registerEarlierTestCars();
        engine().addSystem(input);
        ground(0.0f, {400.0f, 1.0f, 400.0f});
    }
    ~EarlierControllersTest() override { engine().removeSystem(input); }

    DemoCarControlWheelCollider& wheelCar() {
        engine::SceneObject& root = engine::Resources::instantiate(testbench::kEarlierWheelCar, {0.0f, 0.3f, 0.0f});
        auto& control = root.addComponent<DemoCarControlWheelCollider>();
        // The same two front wheels go into both lists, so the front axle pulls and steers. No
        // other wheel is given to the control.
        for (const char* name : {"WheelFrontLeftCollider", "WheelFrontRightCollider"}) {
            auto* w = root.findChild("WheelColliders")->findChild(name)->getComponent<engine::WheelCollider>();
            control.driveWheel.emplace_back(w);
            control.turnWheel.emplace_back(w);
        }
        body = root.getComponent<engine::RigidBody>();
        return control;
    }
    // Only the part of the velocity along the car's own nose counts: sliding sideways adds
    // nothing, and rolling back gives a negative value.
    float forwardSpeed() const { return glm::dot(body->velocity(), body->rotation() * glm::vec3(0, 0, 1)); }

    engine::Input input;
    engine::RigidBody* body = nullptr;
};

TEST_F(EarlierControllersTest, WheelCarRestsDrivesAndStopsWhenTheKeysGo) {
    auto& car = wheelCar();
    // Three seconds for the car to drop from 0.3 m and settle on its suspension.
    steps(150);
    EXPECT_NEAR(body->position().y, 0.0f, 0.03f) << "the template's wheels touch the ground at the pivot";
    EXPECT_TRUE(car.IsGrounded());
    input.state().pressKey(engine::Key::W);
    steps(250);  // 5 s
    EXPECT_GT(body->position().z, 10.0f);
    // The car's up axis must stay within about 11 degrees of vertical.
    EXPECT_GT((body->rotation() * glm::vec3(0, 1, 0)).y, 0.98f);
    input.state().releaseKey(engine::Key::W);
    steps(1);
    EXPECT_FLOAT_EQ(car.throttle(), 0.0f) << "no key, no throttle";
    // Brake to a stop with S, let go: the car stays, it does not back away by itself.
    input.state().pressKey(engine::Key::S);
    // Waits at most 4 s. S is let go as the forward speed falls to 0.3 m/s, so rolling backwards
    // later cannot be put down to the key.
    for (int i = 0; i < 200 && forwardSpeed() > 0.3f; ++i) steps(1);
    input.state().releaseKey(engine::Key::S);
    const float stoppedAt = body->position().z;
    steps(250);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.1f);
    EXPECT_NEAR(body->position().z, stoppedAt, 0.5f) << "it must not drive off by itself";
}

TEST_F(EarlierControllersTest, RollingBackAgainstTheThrottleBrakes) {
    auto& car = wheelCar();
    steps(100);
    body->setVelocity(body->rotation() * glm::vec3(0, 0, -3.0f));  // 10.8 km/h backwards
    input.state().pressKey(engine::Key::W);
    steps(1);
    // speed() is in km/h and negative in reverse: from -10.8, one step of braking must leave the
    // car still clearly rolling back when the torques are read.
    EXPECT_LT(car.speed(), -4.0f);
    // All wheels under the car are checked, not just the two driven ones.
    for (engine::WheelCollider* w : body->object().getComponentsInChildren<engine::WheelCollider>()) {
        EXPECT_FLOAT_EQ(w->brakeTorque, 1500.0f);
        EXPECT_LT(std::fabs(w->motorTorque), 0.001f) << "no push backwards while braking";
    }
    steps(100);
    EXPECT_GT(forwardSpeed(), 0.5f) << "stopped, then driven forward";
}

TEST_F(EarlierControllersTest, JumpBoxSwitchesMoveCarToJumpingAndBack) {
    auto& carObject = engine().createObject("Car");
    carObject.transform().setPosition({0.0f, 0.1f, 0.0f});
    auto& controller = carObject.addComponent<engine::CharacterController>();
    controller.center = {0.0f, 1.0f, 0.0f};
    auto& car = carObject.addComponent<moveCar_KI>();
    auto& box = engine().createObject("JumpingBox");
    box.transform().setPosition({0.0f, 1.0f, 15.0f});
    // The box reaches from z = 13 to z = 17 and from the ground to 2 m up. As a trigger it reports
    // the car without blocking it.
    box.addComponent<engine::BoxCollider>(glm::vec3(6.0f, 2.0f, 4.0f)).setTrigger(true);
    box.addComponent<JumpingBoxMessenger>();
    bool jumped = false;
    // Ends at the jump or after 3 s, whichever comes first, so the status has to be read again
    // afterwards.
    for (int i = 0; i < 150 && car.movementStatus == moveCar_KI::MovementStatus::DRIVING_ON_GROUND; ++i) {
        car.Drive(1.0f, 0.0f, 0.02f);
        steps(1);
    }
    jumped = car.movementStatus == moveCar_KI::MovementStatus::JUMPING;
    EXPECT_TRUE(jumped);
    EXPECT_GT(carObject.transform().position().z, 10.0f);
    // The throttle stays on, since the car must cross the box and leave it at the far side, past z
    // = 17, before it can return to driving.
    for (int i = 0; i < 100 && car.movementStatus == moveCar_KI::MovementStatus::JUMPING; ++i) {
        car.Drive(1.0f, 0.0f, 0.02f);
        steps(1);
    }
    EXPECT_EQ(car.movementStatus, moveCar_KI::MovementStatus::DRIVING_ON_GROUND);
    EXPECT_GT(carObject.transform().position().z, 17.0f) << "back to driving only after leaving the box";
}

}  // namespace
