// The bare test car of the generators: built once where the generator stands, unrotated, with the
// test body and wheels on the opponent layer, and driven by keys.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "core/GameBoot.h"
#include "core/GameLayers.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "opponents/EnemyControlKi.h"
#include "prototypes/ManualInputKI.h"
#include "prototypes/VehicleGeneratorKI.h"
#include "support/PhysicsFixture.h"

namespace {

class VehicleGeneratorKITest : public testsupport::PhysicsFixture {
protected:
    // Content and layers are registered before anything is built, as the test looks up the Enemy
    // layer by name and that needs the layer to exist. The ground is wide enough for the drive at
    // the end.
    VehicleGeneratorKITest() {
        game::registerGameContent();
        registerGameLayers();
        engine().addSystem(input);
        ground(0.0f, {400.0f, 1.0f, 400.0f});
    }
    // The engine is part of the base class and outlives the input, so the input is unregistered
    // before it is destroyed.
    ~VehicleGeneratorKITest() override { engine().removeSystem(input); }

    engine::Input input;
};

TEST_F(VehicleGeneratorKITest, BuildsTheBareCarOnceUnrotatedAndItDrivesByKeys) {
    auto& holder = engine().createObject("VehicleGeneratorKIV2");
    holder.transform().setPosition({3.0f, 1.0f, -2.0f});
    // A quarter turn about y would point the car along +x. The drive along +z at the end therefore
    // also shows that the turn was not taken.
    holder.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Held as the base type, so the car is built through the interface that the generators share.
    VehicleGeneratorKI& generator = holder.addComponent<VehicleGeneratorKIV2>();
    EnemyControlKi* car = generator.Generate();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(generator.Generate(), car) << "one car, however often it is asked";

    engine::SceneObject& cage = car->object();
    EXPECT_EQ(cage.transform().position(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(cage.transform().rotation(), glm::quat(1, 0, 0, 0)) << "the generator's own turn is not taken";
    // Looked up by name, so the test does not depend on the layer's number.
    const int enemy = engine::Layers::require("Enemy");
    engine::SceneObject* body = cage.findChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer(), enemy);
    ASSERT_NE(cage.findChild("PhysicsModel"), nullptr);
    EXPECT_EQ(cage.findChild("PhysicsModel")->layer(), enemy);
    // Containers and wheels are listed in the same order, front left to rear right, so one index
    // pairs each wheel with its own container.
    engine::SceneObject* containers[] = {car->wheelContainerFL, car->wheelContainerFR, car->wheelContainerRL,
                                         car->wheelContainerRR};
    engine::SceneObject* wheels[] = {car->actualWheelFL, car->actualWheelFR, car->actualWheelRL, car->actualWheelRR};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(containers[i], nullptr);
        ASSERT_NE(wheels[i], nullptr);
        EXPECT_EQ(wheels[i]->parent(), containers[i]);
        EXPECT_EQ(wheels[i]->name(), "Wheel_001");
    }
    EXPECT_EQ(car->mode, VehicleMode::RACING);
    ASSERT_NE(cage.getComponent<ManualInputKI>(), nullptr);

    steps(100);  // settles on its wheels
    ASSERT_TRUE(car->IsSetUp());
    // Measured after settling, so the drop on to the wheels does not count as driving.
    const glm::vec3 rested = car->rigidbody->position();
    steps(100);
    EXPECT_LT(glm::distance(car->rigidbody->position(), rested), 0.3f) << "no key, no drive";
    // Pressed in the input's state directly and not released in this test, so the car accelerates
    // through the steps that follow.
    input.state().pressKey(engine::Key::W);
    steps(200);
    EXPECT_GT(car->rigidbody->position().z - rested.z, 3.0f) << "W drives it forward, along +z";
    // Allows a little sideways drift but not a curve.
    EXPECT_LT(std::abs(car->rigidbody->position().x - rested.x), 2.0f);
}

}  // namespace
