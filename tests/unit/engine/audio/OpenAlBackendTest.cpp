// The OpenAL backend, heard through a loopback device that mixes into memory: pitch, silence by
// volume and by mixer group, distance attenuation, backwards play and start offsets, measured
// on the rendered samples. Skipped where this OpenAL offers no loopback device.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "support/EngineFixture.h"

namespace {

// The output runs at twice the clip rate, so even at pitch 1 the device has to resample.
constexpr int kOutputRate = 44100;  // Hz
constexpr int kClipRate = 22050;    // Hz

// A looping clip of whole cycles: `hz` for the first half second, `secondHz` for the second.
std::shared_ptr<const engine::AudioClip> toneClip(int hz, int secondHz) {
    // As many samples as the rate makes one second, with the change of tone at 0.5 s. A position
    // in the clip can therefore be recognised by its frequency.
    std::vector<int16_t> samples(kClipRate);
    for (int i = 0; i < kClipRate; ++i) {
        const int f = i < kClipRate / 2 ? hz : secondHz;
        samples[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * f * i / kClipRate)));
    }
    return std::make_shared<const engine::AudioClip>("tone", 1, kClipRate, std::move(samples));
}

// Measurements of one rendered stretch. Frequency, rms and peak come from the average of both
// channels, and the frequency stays 0 when fewer than two rising zero crossings are found, as in
// silence.
struct Heard {
    double frequencyHz = 0.0;
    double rms = 0.0;
    double peak = 0.0;
    double leftRms = 0.0;
    double rightRms = 0.0;
};

// Here two clocks run side by side: runFrame() passes settings to the device and reads positions
// back, while sound advances only when renderLoopback() is called. A test has to do both to see a
// change.
class OpenAlLoopback : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        std::string error;
        auto backend = engine::OpenAlBackend::openLoopback(kOutputRate, &error);
        // Skipping returns from SetUp() and the test body is not run, but TearDown() still is,
        // with audio_ left null.
        if (!backend) GTEST_SKIP() << error;
        openAl_ = backend.get();
        audio_ = std::make_unique<engine::AudioSystem>(std::move(backend));
        engine().addSystem(*audio_);
        engine().createObject("MainCamera").addComponent<engine::AudioListener>();
    }
    // The engine goes first because audio_, which it refers to, is destroyed only later with the
    // fixture.
    void TearDown() override { engine_.reset(); }

    engine::AudioSource& source(std::shared_ptr<const engine::AudioClip> clip, bool loop = true) {
        auto& s = engine().createObject("Speaker").addComponent<engine::AudioSource>();
        s.setClip(std::move(clip));
        s.setLoop(loop);
        return s;
    }

    // Runs one engine frame, lets the mixer settle its gain ramps, then listens for `seconds`.
    Heard listen(double seconds) {
        // Changes made to sources, positions or the mixer since the last frame reach the device
        // here, before any sound is rendered.
        engine().runFrame();
        // Two floats per frame, left and right interleaved. The 2048 discarded frames last about
        // 0.046 s and also move the clip on, so each call uses up that much more than `seconds`.
        std::vector<float> settle(2 * 2048);
        openAl_->renderLoopback(settle.data(), 2048);
        const int frames = static_cast<int>(seconds * kOutputRate);
        std::vector<float> out(2 * static_cast<size_t>(frames));
        openAl_->renderLoopback(out.data(), frames);
        Heard h;
        double sum = 0.0, left = 0.0, right = 0.0;
        double firstCrossing = -1.0, lastCrossing = -1.0;
        int crossings = 0;
        for (int i = 0; i < frames; ++i) {
            const double l = out[2 * i], r = out[2 * i + 1], m = 0.5 * (l + r);
            sum += m * m;
            left += l * l;
            right += r * r;
            h.peak = std::max(h.peak, std::fabs(m));
            if (i > 0) {
                const double prev = 0.5 * (out[2 * i - 2] + out[2 * i - 1]);
                if (prev < 0.0 && m >= 0.0) {
                    // Interpolates the crossing between two samples: with prev = -0.3 and m = 0.1
                    // the fraction is 0.75, so it lies three quarters of the way from sample i - 1
                    // to i.
                    const double at = i - 1 + prev / (prev - m);
                    if (firstCrossing < 0.0) firstCrossing = at;
                    lastCrossing = at;
                    ++crossings;
                }
            }
        }
        h.rms = std::sqrt(sum / frames);
        h.leftRms = std::sqrt(left / frames);
        h.rightRms = std::sqrt(right / frames);
        // n crossings enclose n - 1 periods. At 441 Hz a period is 100 output frames, so 88
        // crossings span 8700 frames and 87 * 44100 / 8700 gives 441.
        if (crossings > 1) h.frequencyHz = (crossings - 1) * kOutputRate / (lastCrossing - firstCrossing);
        return h;
    }

    std::unique_ptr<engine::AudioSystem> audio_;
    engine::OpenAlBackend* openAl_ = nullptr;
};

TEST_F(OpenAlLoopback, PitchTwoDoublesTheFrequency) {
    auto& s = source(toneClip(441, 441));
    s.play();
    const Heard normal = listen(0.2);
    EXPECT_NEAR(normal.frequencyHz, 441.0, 3.0);
    s.setPitch(2.0f);
    const Heard doubled = listen(0.2);
    EXPECT_NEAR(doubled.frequencyHz / normal.frequencyHz, 2.0, 0.02);
    EXPECT_NEAR(doubled.rms, normal.rms, 0.1 * normal.rms) << "pitch does not change loudness";
}

// Each silence is tested with the other control at full level, so volume and group are shown to
// mute independently. The last step also shows that the group recovers from -80 dB.
TEST_F(OpenAlLoopback, VolumeZeroAndAGroupAtMinus80DecibelsAreSilent) {
    auto mixer = engine::AudioMixer::fromJson(
        nlohmann::ordered_json::parse(R"({"groups": {"name": "Master", "children": [
            {"name": "CarSounds", "exposeVolume": "VolumeCarSounds", "children": [{"name": "Player"}]}]}})"),
        "Test");
    auto& s = source(toneClip(441, 441));
    s.setOutputGroup(mixer->findMatchingGroups("Player").front());
    s.play();
    const Heard full = listen(0.1);
    EXPECT_GT(full.rms, 0.1);
    s.setVolume(0.0f);
    EXPECT_LT(listen(0.1).peak, 1e-6);
    s.setVolume(1.0f);
    mixer->setFloat("VolumeCarSounds", -80.0f);
    EXPECT_LT(listen(0.1).peak, 1e-6);
    mixer->setFloat("VolumeCarSounds", -6.0206f);
    EXPECT_NEAR(listen(0.1).rms / full.rms, 0.5, 0.02);
}

TEST_F(OpenAlLoopback, ThreeDSoundsFadeBetweenMinimumAndMaximumDistance) {
    auto& s = source(toneClip(441, 441));
    s.setSpatialBlend(1.0f);
    s.setMinDistance(5.0f);
    s.setMaxDistance(50.0f);
    s.setDopplerLevel(0.0f);
    s.transform().setPosition({0.0f, 0.0f, 2.0f});
    s.play();
    // At 2 m, inside the 5 m minimum, the gain is 1, so this is the reference that later levels
    // are divided by.
    const Heard near = listen(0.1);
    EXPECT_NEAR(near.leftRms, near.rightRms, 0.02 * near.rms) << "straight ahead is centred";
    struct Case {
        float z;
        double ratio;
    };
    // Expected ratios are 5 / distance: 0.5 at 10 m, 0.2 at 25 m and 0.1 at 50 m. Beyond the
    // maximum the level is held, so 400 m also gives 0.1.
    for (const Case c : {Case{10.0f, 0.5}, Case{25.0f, 0.2}, Case{50.0f, 0.1}, Case{400.0f, 0.1}}) {
        s.transform().setPosition({0.0f, 0.0f, c.z});
        EXPECT_NEAR(listen(0.1).rms / near.rms, c.ratio, 0.01) << c.z;
    }
    s.setRolloffMode(engine::AudioRolloffMode::Linear);
    // Halfway between the limits: (50 - 27.5) / (50 - 5) = 0.5.
    s.transform().setPosition({0.0f, 0.0f, 27.5f});
    EXPECT_NEAR(listen(0.1).rms / near.rms, 0.5, 0.01);
    s.transform().setPosition({0.0f, 0.0f, 60.0f});
    EXPECT_LT(listen(0.1).peak, 1e-6) << "linear rolloff is silent beyond the maximum";
    // To the listener's right, the right channel is louder.
    s.transform().setPosition({3.0f, 0.0f, 0.0f});
    const Heard right = listen(0.1);
    EXPECT_GT(right.rightRms, 1.5 * right.leftRms);
}

TEST_F(OpenAlLoopback, NegativePitchPlaysTheClipBackwards) {
    auto clip = toneClip(300, 900);
    auto& forwards = source(clip, false);
    forwards.play();
    // This uses about 0.246 s of clip, settling included, and so stays within the low first half.
    EXPECT_NEAR(listen(0.2).frequencyHz, 300.0, 5.0) << "forwards the clip starts low";
    // The first source is silenced so that its tone does not mix into the next measurement.
    forwards.stop();
    auto& backwards = source(clip, false);
    backwards.setPitch(-1.0f);
    backwards.play();
    EXPECT_NEAR(listen(0.2).frequencyHz, 900.0, 10.0) << "backwards it starts with the clip's high end";
    engine().runFrame();  // the source learns its time from the device once per frame
    EXPECT_TRUE(backwards.isPlaying());
    // About 0.246 s back from the end at 1.0 s is roughly 0.754 s, still in the high half.
    EXPECT_LT(backwards.time(), 0.8);
    EXPECT_GT(backwards.time(), 0.5);
    // It ends once the clip's start is reached.
    listen(1.0);
    // listen() runs its frame before rendering, so another is needed for the source to notice that
    // the voice has ended.
    engine().runFrame();
    EXPECT_FALSE(backwards.isPlaying());
}

TEST_F(OpenAlLoopback, PlayFromAnOffsetStartsThere) {
    auto& s = source(toneClip(300, 900), false);
    // From 0.6 s, listening ends near 0.846 s: inside the high half and short of the clip's end,
    // so the source still has a position to report.
    s.playFrom(0.6);
    EXPECT_NEAR(listen(0.2).frequencyHz, 900.0, 10.0);
    engine().runFrame();
    EXPECT_GT(s.time(), 0.8);
}

}  // namespace
