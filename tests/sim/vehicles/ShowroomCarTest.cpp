// The showroom car on the real car assets: it holds still on the stage, falls onto it when built
// in the air, and only the two flying models hover and lean with the phone's tilt.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GameLayers.h"
#include "core/User.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/DataFolder.h"
#include "support/VehicleFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"
#include "vehicles/VehicleSpawner.h"

namespace {

using V = AvailableVehicles;

// Builds showroom cars in a simulated engine, gives them a made-up phone tilt and reads back body,
// chassis and contact state after a counted number of frames. The fixture hooks its own input into
// the engine's systems and points two pieces of global state, the data folder and the User
// instance, at a temporary folder. Destruction undoes those hooks while the members behind them
// still exist. The tests share one path: spawn a car, set the tilt, let time pass with seconds(),
// then compare the pose or the roll measured by lean().
class ShowroomCar : public testsupport::VehicleFixture {
protected:
    // The folder override comes before the User instance is dropped, so the next instance created
    // finds the temporary folder already in place.
    ShowroomCar() : VehicleFixture(engine::Resources::root()) {
        engine::registerRenderComponents();
        engine::storage::DataFolder::setOverride(data_.path());
        User::DiscardInstance();  // default settings: tilt steering
        engine().addSystem(input_);
        ground().setLayer(GameLayers::kDriveableGround);
    }
    // Runs before input_ and data_ are destroyed, so the engine holds no pointer to a dead input
    // and the override names no deleted folder.
    ~ShowroomCar() override {
        engine().removeSystem(input_);
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
    }

    VehicleBaseControl_ShowRoomVersion& spawn(V model, glm::vec3 at = {0.0f, 0.05f, 0.0f}) {
        auto* car = VehicleSpawner::SpawnVehicle_ShowRoomVersion(model, at, glm::quat(1, 0, 0, 0), AvailabeMaterials::RED, true);
        EXPECT_NE(car, nullptr);
        return *car;
    }
    // Assumes frames of 0.02 s, so 0.2 s is 10 frames. Rounding matters because a float quotient
    // just under 10 would be cut to 9.
    void seconds(float s) { engine().runFrames(static_cast<int>(std::lround(s / 0.02f))); }
    // The chassis' roll against the visible body, degrees.
    static float lean(const VehicleBaseControl_ShowRoomVersion& car) {
        // Multiplying by the inverse of the visible body's rotation cancels the car's own heading
        // and slope, leaving the chassis' turn within the body.
        const glm::quat relative = glm::inverse(car.visibleVehicle->transform().rotation()) * car.chassisGO->transform().rotation();
        // Maps angles above 180 to negative ones, so a roll of 350 degrees reads as -10 and fabs()
        // gives the true size of the lean.
        return engine::math::toEuler(relative).z > 180.0f ? engine::math::toEuler(relative).z - 360.0f
                                                          : engine::math::toEuler(relative).z;
    }
    void tilt(float g) { input_.state().setAccelerationX(g); }

    storage_test::TempFolder data_;
    engine::Input input_;
};

TEST_F(ShowroomCar, AnOrdinaryCarOnTheFloorHoldsStillUnleanedForTenSeconds) {
    auto& car = spawn(V::CompactRallyCar);
    seconds(1.0f);
    ASSERT_TRUE(car.physicsState.wheelContacts.completeContact);
    tilt(0.6f);  // the tilt leans only the flying models
    const glm::vec3 start = car.rigidbody->position();
    const glm::quat startRotation = car.rigidbody->rotation();
    // Every second is compared with the same start pose, so a slow creep adds up and fails instead
    // of passing in small steps.
    for (int second = 0; second < 10; ++second) {
        seconds(1.0f);
        EXPECT_LT(glm::distance(car.rigidbody->position(), start), 0.01f) << "after " << second + 1 << " s";
        // A quaternion and its negative are the same rotation, hence fabs. The bound of 0.99999
        // allows a turn of about half a degree.
        EXPECT_GT(std::fabs(glm::dot(car.rigidbody->rotation(), startRotation)), 0.99999f);
        EXPECT_NEAR(lean(car), 0.0f, 0.01f);
        EXPECT_EQ(car.chassisGO->transform().localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(car.mode, VehicleMode::STANDING);
}

TEST_F(ShowroomCar, ACarBuiltInTheAirFallsSettlesAndThenHoldsStill) {
    auto& car = spawn(V::SmallBus, {0.0f, 3.0f, 0.0f});
    seconds(0.2f);
    EXPECT_FALSE(car.physicsState.wheelContacts.anyContact);
    EXPECT_LT(car.rigidbody->velocity().y, -1.0f);
    seconds(3.0f);
    ASSERT_TRUE(car.physicsState.wheelContacts.completeContact);
    const glm::vec3 settled = car.rigidbody->position();
    EXPECT_NEAR(settled.y, 0.0f, 0.05f);
    EXPECT_NEAR(settled.x, 0.0f, 0.05f);
    EXPECT_NEAR(settled.z, 0.0f, 0.05f);
    // The height of the body's up axis ignores heading; 0.999 allows about 2.5 degrees of tip.
    EXPECT_GT((car.rigidbody->rotation() * glm::vec3(0, 1, 0)).y, 0.999f);
    seconds(5.0f);
    EXPECT_LT(glm::distance(car.rigidbody->position(), settled), 0.01f);
}

TEST_F(ShowroomCar, OnlyTheFlyingModelsHoverAndLeanWithTheTilt) {
    struct Row {
        V model;
        bool flies;
    };
    for (const Row row : {Row{V::Airplane, true}, Row{V::LevitatingCar, true}, Row{V::DesertBuggy, false}}) {
        SCOPED_TRACE(enumName(row.model));
        auto& car = spawn(row.model, {0.0f, 0.05f, 0.0f});
        tilt(0.0f);
        seconds(3.0f);
        // Both start outside the expected range of 0 to 0.3, on the wrong side, so the first frame
        // replaces them.
        float lowest = 1.0f, highest = -1.0f;
        for (int frame = 0; frame < 150; ++frame) {  // longer than one hover period of 2.2 s
            engine().runFrame();
            const float h = car.chassisGO->transform().localPosition().y;
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
            EXPECT_NEAR(lean(car), 0.0f, 0.01f);
        }
        if (row.flies) {
            EXPECT_GE(lowest, 0.1f - 0.01f);
            EXPECT_LE(highest, 0.3f + 0.01f);
            EXPECT_GT(highest - lowest, 0.05f);  // it bobs
        } else {
            // Exact zero is meant here: the chassis of a wheeled car must not be moved at all.
            EXPECT_EQ(highest, 0.0f);
            EXPECT_EQ(lowest, 0.0f);
        }

        // Tilted hard one way, then the other: the body rolls up to its limit, and no further.
        const float maxLean = car.specsModified.visualLeanAngle_Side_Max;
        for (const float g : {1.0f, -1.0f}) {
            tilt(g);
            // The peak over the whole swing catches an overshoot that the final angle alone would
            // hide.
            float most = 0.0f;
            for (int frame = 0; frame < 150; ++frame) {
                engine().runFrame();
                most = std::max(most, std::fabs(lean(car)));
            }
            if (row.flies) {
                // With a limit of zero the two checks below would pass for a car that never leans.
                EXPECT_GT(maxLean, 0.0f);
                EXPECT_NEAR(std::fabs(lean(car)), maxLean, 0.1f);
                EXPECT_LE(most, maxLean + 0.01f);
            } else {
                EXPECT_LT(most, 0.01f);
            }
        }
        // The input is shared by all rows, so it goes back to level. The frame after Destroy()
        // lets the old car go before the next one takes its place.
        tilt(0.0f);
        car.Destroy();
        engine().runFrame();
    }
}

}  // namespace
