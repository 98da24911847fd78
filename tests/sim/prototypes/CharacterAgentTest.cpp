// The first learning agent's character car on flat ground: slowing without input, its turn radius,
// and the agent's episode ending at a wall.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/ml/AgentRuntime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "prototypes/TEST_AgentV2.h"
#include "prototypes/TEST_MoveCarKI.h"
#include "support/PhysicsFixture.h"

namespace {

// Puts one car object, with a character controller and TEST_MoveCarKI, on flat ground and checks
// how it speeds up, slows, turns, jumps and starts over. Most tests skip the keyboard and hand the
// axes straight to the car, one call per physics step. The wall test instead adds an agent and
// holds a key, so the input and runtime systems in the fixture have to be registered with the
// engine before any step runs.
class CharacterAgentTest : public testsupport::PhysicsFixture {
protected:
    CharacterAgentTest() {
        engine().addSystem(input);
        engine().addSystem(runtime);
        ground(0.0f, {400.0f, 1.0f, 400.0f});
        carObject = &engine().createObject("Car");
        carObject->transform().setPosition({0.0f, 0.1f, 0.0f});
        auto& controller = carObject->addComponent<engine::CharacterController>();
        controller.radius = 1.0f;
        controller.height = 2.0f;
        // The centre sits at half the height, so the shape spans 0 to 2 m above the object's
        // origin and the origin is at its feet.
        controller.center = {0.0f, 1.0f, 0.0f};
        car = &carObject->addComponent<TEST_MoveCarKI>();
    }
    ~CharacterAgentTest() override {
        // Both systems are members of this class and are destroyed before the base fixture, so the
        // engine must let go of them here.
        engine().removeSystem(runtime);
        engine().removeSystem(input);
    }
    // Drives one fixed step's worth of frames with the given axes.
    void drive(float vertical, float horizontal, int frames) {
        // The action comes before the step that follows it, and each pass covers 0.02 s, so 50
        // frames make one second.
        for (int i = 0; i < frames; ++i) {
            car->processActions(vertical, horizontal, 0.02f);
            steps(1);
        }
    }

    engine::Input input;
    engine::AgentRuntime runtime;
    engine::SceneObject* carObject = nullptr;
    TEST_MoveCarKI* car = nullptr;
};

TEST_F(CharacterAgentTest, WithoutInputTheCarSlowsByItsDecelerationToAStopAndStays) {
    steps(2);
    drive(1.0f, 0.0f, 50);  // 1 s of throttle: 20 m/s
    EXPECT_NEAR(car->currentSpeed, 20.0f, 0.5f);
    EXPECT_TRUE(car->accellerating);
    const float before = car->currentSpeed;
    drive(0.0f, 0.0f, 50);  // 1 s: 10 m/s less
    EXPECT_NEAR(car->currentSpeed, before - 10.0f, 0.6f);
    EXPECT_FALSE(car->accellerating);
    // About 10 m/s is left, which takes 1 s to lose. The other second shows that the speed stops
    // at exactly zero and does not run on into reverse.
    drive(0.0f, 0.0f, 100);
    EXPECT_EQ(car->currentSpeed, 0.0f);
    const glm::vec3 stopped = carObject->transform().position();
    drive(0.0f, 0.0f, 50);
    EXPECT_EQ(car->currentSpeed, 0.0f);
    EXPECT_LT(glm::distance(carObject->transform().position(), stopped), 0.05f) << "it must not creep";
}

TEST_F(CharacterAgentTest, TurnRadiusGrowsWithSpeedAndWithLessSteering) {
    // A half top speed of 35 puts the top at 70 m/s and the 15 % limit at 10.5, which 5 falls
    // under. The sign of the steering does not change the radius.
    const struct {
        float speed, steering, radius;
    } cases[] = {
        {35.0f, 1.0f, 30.0f},    // half top speed, full steering: 10 + 0.5 * 40
        {35.0f, -1.0f, 30.0f},
        {35.0f, 0.0f, 100.0f},   // no steering: the "infinite" radius
        {5.0f, 1.0f, 10.0f},     // under 15 % of top speed: the smallest radius
        {35.0f, 0.5f, 65.0f},    // half way from 30 to 100
    };
    for (const auto& k : cases) {
        EXPECT_FLOAT_EQ(car->calculateRadius(k.speed, k.steering), k.radius) << k.speed << " " << k.steering;
        EXPECT_FLOAT_EQ(car->CurrentRadius(), k.radius);
    }
}

TEST_F(CharacterAgentTest, JumpingFallsByItsOwnGravityAndLandsBackInDriving) {
    steps(2);
    EXPECT_EQ(carObject->sendMessage("onJumpingBoxTrigger"), 1);
    EXPECT_EQ(car->MovementStatusCar(), TEST_MoveCarKI::MovementStatus::JUMPING);
    carObject->transform().setPosition({0.0f, 5.0f, 0.0f});
    steps(1);
    // Each call adds one step of gravity to the fall speed. Taking the difference, 9.81 * 0.02 =
    // 0.196 m/s, cancels whatever speed had built up before.
    const float first = car->calculateSpeedDownwards(0.02f);
    const float second = car->calculateSpeedDownwards(0.02f);
    EXPECT_NEAR(second - first, 9.81f * 0.02f, 1e-4f);
    // Sent while the car is still high up. A free fall from 5 m takes about 1 s, so the 3 s below
    // leave ample time to land.
    EXPECT_EQ(carObject->sendMessage("onJumpingBoxTriggerExit"), 1);
    drive(0.0f, 0.0f, 150);
    EXPECT_EQ(car->MovementStatusCar(), TEST_MoveCarKI::MovementStatus::DRIVING_ON_GROUND);
}

TEST_F(CharacterAgentTest, TheAgentsEpisodeEndsAtAWallAndStartsOverWhereItBegan) {
    auto& wall = engine().createObject("Wall_Test");
    wall.setTag("Wall");
    wall.transform().setPosition({0.0f, 1.5f, 12.0f});
    // The wall is 1 m thick, so its near face is at z = 11.5 and the car, 1 m in radius, meets it
    // at about z = 10.5.
    wall.addComponent<engine::BoxCollider>(glm::vec3(30.0f, 3.0f, 1.0f));
    auto& agent = carObject->addComponent<TEST_AgentV2>();
    agent.setDecisionPeriod(5);
    input.state().pressKey(engine::Key::W);
    int episodes = 0;
    for (int i = 0; i < 400 && episodes == 0; ++i) {
        steps(1);
        episodes = agent.completedEpisodes();
    }
    // Released before the next step, so that the restarted car is not driven away from its
    // starting place.
    input.state().releaseKey(engine::Key::W);
    ASSERT_EQ(episodes, 1) << "driving into the wall ends the episode";
    steps(1);
    EXPECT_LT(glm::distance(carObject->transform().position(), glm::vec3(0.0f, 0.1f, 0.0f)), 0.6f);
    EXPECT_FALSE(agent.collisionHappened);
    EXPECT_EQ(agent.stepCounter, 0);
}

}  // namespace
