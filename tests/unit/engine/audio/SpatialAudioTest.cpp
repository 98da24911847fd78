// Distance attenuation between the minimum and maximum distance, the doppler factor, and the
// listener-relative direction used for panning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/SpatialAudio.h"
#include "engine/math/Math.h"

namespace {

using engine::AudioRolloffMode;

TEST(SpatialAudio, AttenuationTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        AudioRolloffMode mode;
        float distance, minD, maxD, gain;
    };
    const Row rows[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 5.0f, 500.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 5.0f, 5.0f, 500.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 10.0f, 5.0f, 500.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 250.0f, 5.0f, 500.0f, 0.02f},
        {AudioRolloffMode::Logarithmic, 500.0f, 5.0f, 500.0f, 0.01f},
        {AudioRolloffMode::Logarithmic, 5000.0f, 5.0f, 500.0f, 0.01f},  // held beyond the maximum
        {AudioRolloffMode::Linear, 5.0f, 5.0f, 105.0f, 1.0f},
        {AudioRolloffMode::Linear, 55.0f, 5.0f, 105.0f, 0.5f},
        {AudioRolloffMode::Linear, 105.0f, 5.0f, 105.0f, 0.0f},
        {AudioRolloffMode::Linear, 900.0f, 5.0f, 105.0f, 0.0f},
        {AudioRolloffMode::Linear, 50.0f, 5.0f, 5.0f, 1.0f},             // no room to fade
        {AudioRolloffMode::Logarithmic, 50.0f, 5.0f, 1.0f, 1.0f},        // maximum below minimum
        {AudioRolloffMode::Logarithmic, -3.0f, 5.0f, 500.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, nan, 5.0f, 500.0f, 1.0f},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(engine::distanceAttenuation(r.mode, r.distance, r.minD, r.maxD), r.gain, 1e-6)
            << static_cast<int>(r.mode) << " d=" << r.distance << " min=" << r.minD << " max=" << r.maxD;
}

TEST(SpatialAudio, DopplerRaisesApproachingAndLowersReceding) {
    const glm::vec3 listener(0.0f);
    const glm::vec3 source(0.0f, 0.0f, 100.0f);
    const glm::vec3 still(0.0f);
    const float c = engine::kSpeedOfSoundMetresPerSecond;
    const glm::vec3 toward(0.0f, 0.0f, -34.33f);  // a tenth of the speed of sound, toward the listener
    EXPECT_NEAR(engine::dopplerFactor(source, toward, listener, still, 1.0f), c / (c - 34.33f), 1e-4);
    EXPECT_NEAR(engine::dopplerFactor(source, -toward, listener, still, 1.0f), c / (c + 34.33f), 1e-4);
    // A listener driving toward the source hears it higher too.
    EXPECT_NEAR(engine::dopplerFactor(source, still, listener, -toward, 1.0f), (c + 34.33f) / c, 1e-4);
    EXPECT_FLOAT_EQ(engine::dopplerFactor(source, toward, listener, still, 0.0f), 1.0f);
    EXPECT_NEAR(engine::dopplerFactor(source, glm::vec3(50.0f, 0.0f, 0.0f), listener, still, 1.0f), 1.0f, 1e-6)
        << "passing sideways is no doppler";
    EXPECT_FLOAT_EQ(engine::dopplerFactor(listener, toward, listener, still, 1.0f), 1.0f) << "on the listener";
    // The level scales the effect; faster than sound stays finite.
    EXPECT_GT(engine::dopplerFactor(source, toward, listener, still, 2.0f),
              engine::dopplerFactor(source, toward, listener, still, 1.0f));
    const float supersonic = engine::dopplerFactor(source, glm::vec3(0.0f, 0.0f, -5000.0f), listener, still, 5.0f);
    EXPECT_TRUE(std::isfinite(supersonic));
    EXPECT_LE(supersonic, 20.0f);
}

TEST(SpatialAudio, DirectionIsInTheListenersFrame) {
    // A listener turned 90 degrees to the right hears a source on the world's +x straight ahead.
    const glm::quat turnedRight = engine::math::fromEuler(glm::vec3(0.0f, 90.0f, 0.0f));
    const glm::vec3 d = engine::listenerSpaceDirection(glm::vec3(10.0f, 0.0f, 0.0f), glm::vec3(0.0f), turnedRight);
    EXPECT_NEAR(d.x, 0.0f, 1e-5);
    EXPECT_NEAR(d.z, 1.0f, 1e-5);
    const glm::vec3 left = engine::listenerSpaceDirection(glm::vec3(-3.0f, 0.0f, 0.0f), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(left.x, -1.0f, 1e-6);
    EXPECT_EQ(engine::listenerSpaceDirection(glm::vec3(1.0f), glm::vec3(1.0f), glm::quat(1, 0, 0, 0)), glm::vec3(0.0f));
}

}  // namespace
