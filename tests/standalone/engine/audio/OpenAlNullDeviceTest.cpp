// The default OpenAL device, opened through OpenAL Soft's null driver so that nothing is heard,
// tracking play state. ALSOFT_DRIVERS is read once, at the process's first OpenAL call, so this
// lives in a test program of its own, whose only OpenAL user it is: in the shared unit program
// the outcome would hang on which test touched OpenAL first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Engine.h"

namespace {

constexpr int kClipRate = 22050;  // Hz

// One second of a looping 441 Hz tone.
std::shared_ptr<const engine::AudioClip> toneClip() {
    std::vector<int16_t> samples(kClipRate);
    for (int i = 0; i < kClipRate; ++i)
        samples[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * 441 * i / kClipRate)));
    return std::make_shared<const engine::AudioClip>("tone", 1, kClipRate, std::move(samples));
}

TEST(OpenAlDevice, TheNullDriverDeviceTracksPlayState) {
    setenv("ALSOFT_DRIVERS", "null", 0);  // a driver the caller chose still holds
    std::string error;
    auto backend = engine::OpenAlBackend::openDefaultDevice(&error);
    if (!backend) GTEST_SKIP() << error;
    engine::Engine engine;
    engine::AudioSystem audio(std::move(backend));
    engine.addSystem(audio);
    auto& s = engine.createObject("Speaker").addComponent<engine::AudioSource>();
    s.setClip(toneClip());
    s.setLoop(true);
    s.playFrom(0.25);
    engine.runFrame();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_GE(s.time(), 0.249) << "within a sample of the offset, or past it";
    s.setPitch(-1.0f);
    engine.runFrame();
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    engine.runFrame();
    EXPECT_FALSE(s.isPlaying());
    engine.removeSystem(audio);
}

}  // namespace
