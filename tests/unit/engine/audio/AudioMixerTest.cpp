// The mixer asset: the game's groups and exposed parameters, gain and pitch down the group tree,
// group look-up by path, and the errors of a malformed asset.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"

namespace {

using Json = nlohmann::ordered_json;

// Mixers are built from JSON text or loaded from the game's assets, then changed through exposed
// parameters or directly on a group, and the effect is read from the groups below. A group's
// effective gain and pitch are its own values multiplied by those of all its ancestors, so a
// change high in the tree reaches everything under it. Loaded mixers are shared through a cache,
// so a change made by one holder is seen by the others; mixers made here from text are separate
// for each test. The name "Test" passed along must turn up in error messages.
std::shared_ptr<engine::AudioMixer> mixerOf(const char* text) { return engine::AudioMixer::fromJson(Json::parse(text), "Test"); }

// Six groups, two of them named Player under different parents, so that look-ups by a bare name
// and by a longer path give different results. Values left out count as 0 dB and pitch 1.
const char* kTree = R"({"groups": {"name": "Master", "children": [
    {"name": "CarSounds", "volumeDb": -6.0206, "exposeVolume": "VolumeCarSounds", "exposePitch": "PitchShiftCarSounds",
     "children": [{"name": "Player", "pitch": 0.5}, {"name": "Enemies"}]},
    {"name": "Music", "exposeVolume": "VolumeMusic", "children": [{"name": "Player"}]}]}})";

class MasterMixerAsset : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Resources::root();
        engine::Resources::setRoot(std::filesystem::path(TILTRALLY_TEST_FIXTURES) / ".." / ".." / "assets");
        // The root and the cache are shared by the whole process. Clearing here avoids a mixer
        // left over from other tests; clearing in TearDown drops the volumes changed below, so
        // that later loads start from the asset's values.
        engine::AudioMixer::clearCache();
    }
    void TearDown() override {
        engine::AudioMixer::clearCache();
        engine::Resources::setRoot(previous_);
    }
    std::filesystem::path previous_;
};

TEST_F(MasterMixerAsset, HasTheGroupsAndParametersTheGameUses) {
    auto mixer = engine::AudioMixer::load("Audio/AudioMixer/Master");
    EXPECT_EQ(mixer, engine::AudioMixer::load("Audio/AudioMixer/Master")) << "every loader shares one mixer";
    EXPECT_EQ(mixer->exposedParameters(),
              (std::vector<std::string>{"VolumeCarSounds", "PitchShiftCarSounds", "VolumeMusic"}));
    auto player = mixer->findMatchingGroups("Player");
    auto enemies = mixer->findMatchingGroups("Enemies");
    ASSERT_EQ(player.size(), 1u);
    ASSERT_EQ(enemies.size(), 1u);
    ASSERT_FALSE(mixer->findMatchingGroups("Music").empty());

    // Car sounds follow the car-sound volume and pitch; music does not.
    ASSERT_TRUE(mixer->setFloat("VolumeCarSounds", -80.0f));
    ASSERT_TRUE(mixer->setFloat("PitchShiftCarSounds", 0.75f));
    // Exactly zero is expected: -80 dB counts as silence, although the usual formula, 10^(-80/20),
    // would still give 0.0001.
    EXPECT_EQ(player[0]->effectiveGain(), 0.0f);
    EXPECT_EQ(enemies[0]->effectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(player[0]->effectivePitch(), 0.75f);
    EXPECT_FLOAT_EQ(mixer->findMatchingGroups("Music")[0]->effectiveGain(), 1.0f);
    EXPECT_FLOAT_EQ(mixer->findMatchingGroups("Music")[0]->effectivePitch(), 1.0f);
    ASSERT_TRUE(mixer->setFloat("VolumeMusic", -6.0206f));
    // -6.0206 dB is half amplitude, as 10^(-6.0206/20) is about 0.5.
    EXPECT_NEAR(mixer->findMatchingGroups("Music")[0]->effectiveGain(), 0.5f, 1e-5);
}

TEST(AudioMixer, GainAndPitchMultiplyDownTheTree) {
    auto mixer = mixerOf(kTree);
    auto carPlayer = mixer->findMatchingGroups("CarSounds/Player");
    ASSERT_EQ(carPlayer.size(), 1u);
    EXPECT_EQ(carPlayer[0]->path(), "Master/CarSounds/Player");
    EXPECT_NEAR(carPlayer[0]->effectiveGain(), 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(carPlayer[0]->effectivePitch(), 0.5f);
    // Master is halved as well, so the gain becomes 0.5 * 0.5 = 0.25. Master exposes no parameter
    // in this tree, so the volume is set on the group itself.
    mixer->masterGroup()->setVolumeDb(-6.0206f);
    EXPECT_NEAR(carPlayer[0]->effectiveGain(), 0.25f, 1e-5);
    ASSERT_TRUE(mixer->setFloat("PitchShiftCarSounds", 2.0f));
    // The parent's 2.0 times the Player group's own 0.5 gives 1.0.
    EXPECT_FLOAT_EQ(carPlayer[0]->effectivePitch(), 1.0f);
    mixer->masterGroup()->setVolumeDb(-80.0f);
    EXPECT_EQ(mixer->findMatchingGroups("Music")[0]->effectiveGain(), 0.0f) << "Master at -80 dB silences all";
}

TEST(AudioMixer, FindsGroupsByWholePathSegmentsInTreeOrder) {
    auto mixer = mixerOf(kTree);
    auto players = mixer->findMatchingGroups("Player");
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->path(), "Master/CarSounds/Player") << "the first match is the car-sound group";
    EXPECT_EQ(players[1]->path(), "Master/Music/Player");
    // Part of a segment is no match, even though "Player" ends in these letters.
    EXPECT_TRUE(mixer->findMatchingGroups("ayer").empty());
    EXPECT_TRUE(mixer->findMatchingGroups("Nothing").empty());
    // Only the group whose path ends with the name is found; the groups below Master have it in
    // their paths too but are left out.
    EXPECT_EQ(mixer->findMatchingGroups("Master").size(), 1u);
    EXPECT_EQ(mixer->findMatchingGroups("").size(), 6u);
}

TEST(AudioMixer, ParametersClampRejectNaNAndUnknownNamesAndClearToTheAssetValue) {
    auto mixer = mixerOf(kTree);
    float value = 0.0f;
    EXPECT_FALSE(mixer->setFloat("VolumeEverything", -10.0f));
    EXPECT_FALSE(mixer->getFloat("VolumeEverything", value));
    // NaN needs its own check, since comparisons with it are false and a plain clamp would let it
    // through. The rejected call leaves the asset's 0 dB in place.
    EXPECT_FALSE(mixer->setFloat("VolumeMusic", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer->getFloat("VolumeMusic", value));
    EXPECT_EQ(value, 0.0f);
    struct Row {
        const char* parameter;
        float set;
        float read;
    };
    // Volumes are held to -80 to 20 dB and pitch to 0.01 to 10. A value outside is clamped and
    // still accepted, so setFloat returns true in every row.
    const Row rows[] = {{"VolumeMusic", -200.0f, -80.0f}, {"VolumeMusic", 50.0f, 20.0f},
                        {"VolumeMusic", -12.5f, -12.5f},  {"PitchShiftCarSounds", 0.0f, 0.01f},
                        {"PitchShiftCarSounds", 99.0f, 10.0f}, {"PitchShiftCarSounds", 0.6f, 0.6f}};
    for (const auto& r : rows) {
        ASSERT_TRUE(mixer->setFloat(r.parameter, r.set));
        ASSERT_TRUE(mixer->getFloat(r.parameter, value));
        EXPECT_FLOAT_EQ(value, r.read) << r.parameter << " " << r.set;
    }
    // Clearing a parameter that was never set also succeeds. After a real change, clearing returns
    // to the asset's -6.0206 dB, not to 0.
    ASSERT_TRUE(mixer->clearFloat("VolumeCarSounds"));
    ASSERT_TRUE(mixer->setFloat("VolumeCarSounds", -80.0f));
    ASSERT_TRUE(mixer->clearFloat("VolumeCarSounds"));
    ASSERT_TRUE(mixer->getFloat("VolumeCarSounds", value));
    EXPECT_NEAR(value, -6.0206f, 1e-4);
}

TEST(AudioMixer, MalformedAssetsNameTheProblem) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Every text has to be valid JSON, because mixerOf parses it before the mixer sees it, and a
    // syntax error would throw a type the catch below doesn't take. Group names clash only between
    // siblings, while a parameter name must be unique across the whole tree, even between a volume
    // and a pitch.
    const Case cases[] = {
        {R"({"name": "M"})", "no \"groups\""},
        {R"({"groups": {"name": "Master", "volume": 3}})", "unknown group key \"volume\""},
        {R"({"groups": {"name": "Master"}, "extra": 1})", "unknown key \"extra\""},
        {R"({"groups": {"children": []}})", "a group has no name"},
        {R"({"groups": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})", "two groups named \"A\""},
        {R"({"groups": {"name": "Master", "exposeVolume": "V", "children": [{"name": "A", "exposePitch": "V"}]}})",
         "parameter \"V\" is exposed twice"},
        {R"({"groups": {"name": "Master", "volumeDb": "loud"}})", "\"volumeDb\" must be a number"},
        {R"({"groups": {"name": "A/B"}})", "contains '/'"},
        {R"([1, 2])", "must be a JSON object"},
    };
    for (const auto& c : cases) {
        try {
            mixerOf(c.json);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const engine::ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("Test"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
