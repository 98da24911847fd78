// WAV decoding of the encodings the engine accepts, the errors a broken file gives, loading clips
// by resource path, and the reversed copy that backwards sources play.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Resources.h"

namespace {

// Reads fixture files and byte strings built in memory, then compares the samples or the text of
// the error thrown. Encoding supplies a good file of known layout, and the header test overwrites
// single fields of it so that each case breaks one thing. The resource path test changes the root
// folder and the clip cache, which are shared beyond the test, so it clears the cache and puts the
// root back at its end.
const std::filesystem::path kFixtures = std::filesystem::path(TILTRALLY_TEST_FIXTURES) / "audio";

// Returns "" when nothing is thrown, and since no expected text is found in "", a missing error
// fails the caller's check too. An exception of another type is not caught here and fails the
// test.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const engine::ResourceError& e) {
        return e.what();
    }
    return "";
}

TEST(WavFile, ReadsPcm16Pcm8StereoAndFloatToTheSameSamples) {
    const auto pcm16 = engine::WavFile::read(kFixtures / "Tone16Mono.wav", "Tone16Mono");
    const auto pcm8 = engine::WavFile::read(kFixtures / "Tone8Stereo.wav", "Tone8Stereo");
    const auto fl = engine::WavFile::read(kFixtures / "ToneFloatMono.wav", "ToneFloatMono");
    EXPECT_EQ(pcm16.channels(), 1);
    EXPECT_EQ(pcm16.sampleRate(), 8000);
    EXPECT_EQ(pcm16.frameCount(), 400u);
    EXPECT_DOUBLE_EQ(pcm16.lengthSeconds(), 0.05);
    EXPECT_EQ(pcm8.channels(), 2);
    ASSERT_EQ(pcm8.frameCount(), 400u);
    ASSERT_EQ(fl.frameCount(), 400u);
    // Samples are interleaved, so frame i of the stereo clip sits at 2i and 2i + 1. The frame
    // counts are asserted first because this loop indexes all three clips up to 400. Dropping the
    // low byte turns 1000 into 768, which is 232 off and within the 256 allowed.
    for (size_t i = 0; i < 400; ++i) {
        const int expected = pcm16.samples()[i];
        EXPECT_NEAR(fl.samples()[i], expected, 1) << i;
        // 8-bit keeps only the high byte; the right channel is silence.
        EXPECT_NEAR(pcm8.samples()[2 * i], expected, 256) << i;
        EXPECT_EQ(pcm8.samples()[2 * i + 1], 0) << i;
    }
}

TEST(WavFile, EncodeThenDecodeGivesTheClipBack) {
    // Three stereo frames that include both ends of the 16-bit range, where a scaling or clamping
    // slip would show.
    const engine::AudioClip clip("c", 2, 22050, {0, 1, -1, 32767, -32768, 1234});
    const std::string bytes = engine::WavFile::encode(clip);
    // A 44-byte header, then 6 samples of 2 bytes.
    EXPECT_EQ(bytes.size(), 44u + 12u);
    const auto back = engine::WavFile::decode(bytes, "c");
    EXPECT_EQ(back.channels(), 2);
    EXPECT_EQ(back.sampleRate(), 22050);
    EXPECT_EQ(back.samples(), clip.samples());
}

TEST(WavFile, MalformedFilesGiveAClearError) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"TruncatedData.wav", "chunk \"data\" claims 800 bytes but only 600 remain"},
        {"NotAWave.wav", "no RIFF/WAVE header"},
        {"Adpcm.wav", "encoding 2 is not supported"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf([&] { engine::WavFile::read(kFixtures / c.file, c.file); });
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
        EXPECT_NE(message.find(c.file), std::string::npos) << "the error names the clip: " << message;
    }
}

TEST(WavFile, BrokenHeadersAreRejectedNotGuessed) {
    const std::string good = engine::WavFile::encode(engine::AudioClip("c", 1, 8000, {1, 2, 3, 4}));
    // Overwrites bytes in place, so the length stays at 52 (44 + 4 samples of 2 bytes) and the
    // other offsets still hold.
    auto patched = [&](size_t at, std::string bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        std::string bytes;
        const char* reason;
    };
    // Offsets follow the 44-byte header: "fmt " at 12, channels at 22, sample rate at 24, block
    // align at 32, bits at 34, "data" at 36 and its size at 40, numbers low byte first. Strings
    // holding zero bytes need an explicit length, or they would end at the first zero. The last
    // case claims 3 bytes and is cut to 47, so all claimed data is there and only the 2-byte frame
    // size is violated.
    const Case cases[] = {
        {good.substr(0, 11), "no RIFF/WAVE header"},
        {patched(22, std::string("\x03\x00", 2)), "channels"},                  // 3 channels
        {patched(24, std::string("\x00\x00\x00\x00", 4)), "sample rate is 0"},
        {patched(34, std::string("\x0c\x00", 2)), "12 bits per sample"},
        {patched(32, std::string("\x04\x00", 2)), "block align 4"},
        {patched(36, "junk"), "no \"data\" chunk"},
        {patched(12, "junk"), "no \"fmt \" chunk"},
        {patched(40, std::string(4, '\0')).substr(0, 44), "the data chunk is empty"},
        {patched(40, std::string("\x03\x00\x00\x00", 4)).substr(0, 47), "not whole frames"},
    };
    for (const auto& c : cases) {
        const std::string message = errorOf([&] { engine::WavFile::decode(c.bytes, "clip"); });
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.reason << " -> " << message;
    }
}

TEST(AudioClip, LoadsByResourcePathAndNamesAMissingOne) {
    const auto previous = engine::Resources::root();
    engine::Resources::setRoot(std::filesystem::path(TILTRALLY_TEST_FIXTURES));
    // A clip cached earlier under another root would otherwise be returned without reading the
    // fixture.
    engine::AudioClip::clearCache();
    const auto clip = engine::AudioClip::load("audio/Tone16Mono");
    EXPECT_EQ(clip->frameCount(), 400u);
    // Compares pointers, so an equal but separate copy would fail.
    EXPECT_EQ(engine::AudioClip::load("audio/Tone16Mono"), clip) << "clips are shared";
    EXPECT_NE(errorOf([] { engine::AudioClip::load("audio/Nothing"); }).find("audio/Nothing"), std::string::npos);
    EXPECT_NE(errorOf([] { engine::AudioClip::load("audio/TruncatedData"); }).find("claims"), std::string::npos);
    engine::AudioClip::clearCache();
    engine::Resources::setRoot(previous);
}

TEST(AudioClip, ReversedSwapsFramesButNotChannelsAndIsShared) {
    const engine::AudioClip clip("c", 2, 100, {1, -1, 2, -2, 3, -3});
    const auto back = clip.reversed();
    // Each pair keeps its left sample first; reversing the flat list would give -3, 3 and swap the
    // channels.
    EXPECT_EQ(back->samples(), (std::vector<int16_t>{3, -3, 2, -2, 1, -1}));
    EXPECT_EQ(clip.reversed(), back);
    // Three samples cannot be split into frames of two channels.
    EXPECT_THROW(engine::AudioClip("odd", 2, 100, {1, 2, 3}), std::invalid_argument);
}

}  // namespace
