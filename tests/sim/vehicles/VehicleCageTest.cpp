// The car cage's emitters: one silent particle system per anchor, ready for the visuals to play.
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "support/VehicleFixture.h"
#include "vehicles/PlayerControlSingle.h"

namespace {

class VehicleCageTest : public testsupport::VehicleFixture {};

TEST_F(VehicleCageTest, EveryEmitterAnchorHoldsASilentParticleSystem) {
    auto& car = this->car<PlayerControlSingle>("test_car", {0, 1, 0});
    engine().runFrames(5);
    ASSERT_TRUE(car.IsSetUp());
    for (const char* name : {"SmokeEmitter0", "SmokeEmitter1", "SmokeEmitter0GrassFront", "SmokeEmitter1GrassFront",
                             "SmokeEmitter0GrassRear", "SmokeEmitter1GrassRear", "BoostEmitter0", "BoostEmitter1",
                             "ExplosionEmitter"}) {
        SCOPED_TRACE(name);
        auto* anchor = car.visibleVehicle->findChild(name);
        ASSERT_NE(anchor, nullptr);
        auto* emitter = anchor->getComponent<engine::ParticleEmitter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->isPlaying());
        EXPECT_EQ(emitter->particleCount(), 0);
        // Playing with no rates set still emits nothing: the visuals choose the rates.
        emitter->play();
        emitter->simulate(0.5f);
        EXPECT_EQ(emitter->particleCount(), 0);
    }
    // Boost flames blow out backwards.
    const glm::vec3 back = car.visibleVehicle->findChild("BoostEmitter0")->transform().forward();
    EXPECT_NEAR(back.z, -1.0f, 1e-4f);
}

}  // namespace
