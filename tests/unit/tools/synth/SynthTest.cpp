// The sound generator: its arithmetic-only maths, same seed same bytes, the committed clips
// being exactly what it makes, and every clip looping without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/WavFile.h"
#include "synth/ClipCatalog.h"
#include "synth/SynthMath.h"

namespace {

const std::filesystem::path kAssets = std::filesystem::path(TILTRALLY_TEST_FIXTURES) / ".." / ".." / "assets";

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(SynthMath, MatchesTheCLibraryClosely) {
    for (double x = -3.0; x <= 3.0; x += 0.0137)
        EXPECT_NEAR(synth::sineTurns(x), std::sin(synth::kTwoPi * x), 1e-9) << x;
    for (double x = -40.0; x <= 5.0; x += 0.173)
        EXPECT_NEAR(synth::exponential(x) / std::exp(x), 1.0, 1e-12) << x;
    EXPECT_NEAR(synth::noteHz(69), 440.0, 1e-9);
    EXPECT_NEAR(synth::noteHz(57), 220.0, 1e-9);
}

TEST(Synth, SameSeedSameBytesAndAnotherSeedAnotherSound) {
    for (const char* path : {"Audio/Effects/CarSounds/Skid", "Audio/Effects/CarSounds/EngineLowAccel",
                             "Audio/Effects/Rocket/Explosion"}) {
        const auto* recipe = synth::findRecipe(path);
        ASSERT_NE(recipe, nullptr) << path;
        const std::string first = synth::renderWav(*recipe, 7);
        EXPECT_EQ(synth::renderWav(*recipe, 7), first) << path;
        EXPECT_NE(synth::renderWav(*recipe, 8), first) << path;
    }
}

TEST(Synth, MakesTheClipsTheGameNames) {
    for (const char* path : {"Audio/Effects/CarSounds/Skid", "Audio/Effects/Boost/Boost",
                             "Audio/Effects/CarSounds/EngineLowAccel", "Audio/Effects/CarSounds/EngineLowDecel",
                             "Audio/Effects/CarSounds/EngineHighAccel", "Audio/Effects/CarSounds/EngineHighDecel",
                             "Audio/Effects/Rocket/RocketFlight", "Audio/Effects/Rocket/Explosion",
                             "Audio/Effects/Countdown/BeepLow", "Audio/Effects/Countdown/BeepHigh",
                             "Audio/Effects/CarSounds/Wind", "Audio/Music/MenuTheme01", "Audio/Music/MenuTheme02"})
        EXPECT_NE(synth::findRecipe(path), nullptr) << path;
}

// One pass over the committed clips: each is the generator's output for the default seed, and
// each loops cleanly or, as a one-shot, starts and ends in silence.
TEST(Synth, CommittedClipsAreTheGeneratorsAndLoopWithoutAClick) {
    uintmax_t totalBytes = 0;
    for (const auto& recipe : synth::clipCatalog()) {
        const auto file = kAssets / (recipe.path + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing: run tools/synth (see its README)";
        const std::string committed = readAll(file);
        totalBytes += committed.size();
        EXPECT_TRUE(committed == synth::renderWav(recipe, synth::kDefaultSeed))
            << recipe.path << " differs from the generator: regenerate it with tools/synth";

        const auto clip = engine::WavFile::decode(committed, recipe.path);
        EXPECT_EQ(clip.channels(), 1) << recipe.path;
        EXPECT_EQ(clip.sampleRate(), synth::kSampleRate) << recipe.path;
        const auto& s = clip.samples();
        ASSERT_GT(s.size(), 2u);
        if (recipe.loops) {
            // The step from the last sample back to the first must be an ordinary one for this
            // clip: no larger than 999 in 1000 of the steps inside it. Noise-like loops take big
            // steps everywhere; a tonal loop's seam has to be as smooth as its tone.
            std::vector<int> steps;
            for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            std::sort(steps.begin(), steps.end());
            const int ordinary = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::abs(s.front() - s.back()), ordinary) << recipe.path << " clicks at its loop point";
        } else {
            EXPECT_LE(std::abs(s.front()), 1) << recipe.path << " starts with a click";
            EXPECT_LE(std::abs(s.back()), 1) << recipe.path << " ends with a click";
        }
    }
    EXPECT_LT(totalBytes, 8u * 1024 * 1024) << "the sound assets should stay small";
}

}  // namespace
