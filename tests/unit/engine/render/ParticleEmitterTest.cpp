// Particle emission by time and by distance travelled, play / stop / clear, headless.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleEmitter.h"
#include "support/EngineFixture.h"

namespace {

// The tests drive one emitter by hand through simulate(), whose argument is the time step, and
// count the particles left; the last test lets the engine's frame loop do it instead. The
// constructor turns both emission rates off and sets a long lifetime and a high cap, so a test
// switches on only what it measures. The emitter carries fractions of a particle and its last
// position from call to call, so the order of moving, simulating, stopping and playing decides the
// result.
class ParticleEmitterTest : public testsupport::EngineFixture {
protected:
    ParticleEmitterTest() : object(engine().createObject("Emitter")) {
        emitter = &object.addComponent<engine::ParticleEmitter>();
        emitter->ratePerSecond = 0.0f;
        emitter->ratePerMetre = 0.0f;
        emitter->lifetime = 100.0f;
        emitter->maxParticles = 100000;
        emitter->playOnStart = false;
        // With playOnStart off, the emitter must be started by hand. The argument keeps the call
        // to this emitter, without its children.
        emitter->play(false);
    }
    engine::SceneObject& object;
    engine::ParticleEmitter* emitter;
};

TEST_F(ParticleEmitterTest, EmitsByTimeKeepingFractions) {
    emitter->ratePerSecond = 6.0f;
    // Four steps of 1.5 make 6. Dropping the fraction each time would give only 4.
    for (int i = 0; i < 4; ++i) emitter->simulate(0.25f);  // 1.5 particles owed per frame
    EXPECT_EQ(emitter->particleCount(), 6);
}

TEST_F(ParticleEmitterTest, EmitsByDistanceAlongTheWayTravelled) {
    emitter->ratePerMetre = 2.0f;
    // Particles without speed stay where they were emitted, which the position check below relies
    // on.
    emitter->speed = 0.0f;
    emitter->simulate(0.02f);  // first call: the starting point, no distance yet
    EXPECT_EQ(emitter->particleCount(), 0);
    for (int i = 1; i <= 10; ++i) {
        object.transform().setPosition({0.0f, 0.0f, 0.75f * static_cast<float>(i)});
        // A zero time step leaves distance as the only source. Each 0.75 m owes 1.5 particles, so
        // the half must be carried over to reach 15.
        emitter->simulate(0.0f);
    }
    EXPECT_EQ(emitter->particleCount(), 15);  // 7.5 m at 2 per metre
    // Spread along each frame's way, not piled at its end: frame 2 (0.75 m to 1.5 m) leaves one midway.
    int midway = 0;
    // The half left from frame 1 plus 1.5 makes two particles in frame 2, and one of them lies
    // halfway between 0.75 and 1.5, at 1.125.
    for (const auto& p : emitter->particles()) midway += std::abs(p.position.z - 1.125f) < 1e-4f;
    EXPECT_EQ(midway, 1);
}

TEST_F(ParticleEmitterTest, TimeAndDistanceAddUp) {
    emitter->ratePerSecond = 10.0f;
    emitter->ratePerMetre = 1.0f;
    emitter->simulate(0.0f);
    object.transform().setPosition({3.0f, 0.0f, 0.0f});
    emitter->simulate(0.5f);
    // 0.5 s at 10 per second gives 5, and 3 m at 1 per metre gives 3.
    EXPECT_EQ(emitter->particleCount(), 8);
}

TEST_F(ParticleEmitterTest, NoEmissionForARespawnOrWhileStopped) {
    emitter->ratePerMetre = 1.0f;
    emitter->simulate(0.0f);
    object.transform().setPosition({0.0f, 0.0f, 500.0f});  // teleported by a respawn
    emitter->simulate(0.0f);
    // Counted as travel, the 500 m jump would have left 500 particles.
    EXPECT_EQ(emitter->particleCount(), 0);

    emitter->stop();
    object.transform().setPosition({0.0f, 0.0f, 510.0f});
    emitter->simulate(0.0f);
    emitter->play();
    emitter->simulate(0.0f);  // what it travelled while stopped is not owed
    EXPECT_EQ(emitter->particleCount(), 0);
    object.transform().setPosition({0.0f, 0.0f, 514.0f});
    emitter->simulate(0.0f);
    // Only the 4 m from 510 to 514 count, so the starting point was moved to 510 when play
    // resumed.
    EXPECT_EQ(emitter->particleCount(), 4);
}

TEST_F(ParticleEmitterTest, StoppedParticlesPlayOutClearRemovesThem) {
    emitter->emit(5);
    // The first five keep the 100 s they were emitted with; a new lifetime applies only to later
    // particles.
    emitter->lifetime = 1.0f;
    emitter->emit(3);  // these die within a second
    emitter->stop();
    EXPECT_FALSE(emitter->isPlaying());
    emitter->simulate(1.01f);
    EXPECT_EQ(emitter->particleCount(), 5);
    emitter->clear();
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(ParticleEmitterTest, CapAndTreeWideControl) {
    emitter->maxParticles = 4;
    emitter->emit(10);
    EXPECT_EQ(emitter->particleCount(), 4);

    auto& child = engine().createObject("Child", &object).addComponent<engine::ParticleEmitter>();
    child.playOnStart = false;
    emitter->stop();
    emitter->play();  // with children
    EXPECT_TRUE(child.isPlaying());
    emitter->stop();
    EXPECT_FALSE(child.isPlaying());
    // The child needs particles of its own for the parent's clear to have something to remove.
    child.emit(2);
    emitter->clear();
    EXPECT_EQ(child.particleCount(), 0);
}

TEST_F(ParticleEmitterTest, RunsInTheFrameLoopWithScaledTime) {
    emitter->ratePerSecond = 50.0f;
    engine().runFrames(10);  // 0.2 s
    // A frame lasts 0.02 s, so 50 per second comes to one particle a frame.
    EXPECT_EQ(emitter->particleCount(), 10);
    engine().setTimeScale(0.0f);
    engine().runFrames(10);  // paused: frozen
    EXPECT_EQ(emitter->particleCount(), 10);
}

}  // namespace
