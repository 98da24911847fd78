// Sources through the null backend: play, stop, looping, offsets, negative pitch, the mixer and
// distance in what the listener hears, and the engine's frame and object life around them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/EngineFixture.h"

namespace {

// One second of clip at 1000 frames per second; frames run 0.02 s, so 50 frames play it once.
std::shared_ptr<const engine::AudioClip> secondClip() {
    // Each call builds a new clip object, so two results hold equal samples at different
    // addresses. With 1000 mono samples at 1000 Hz the length is exactly 1.0 s, and a position in
    // seconds is also the fraction of the clip played.
    return std::make_shared<const engine::AudioClip>("second", 1, 1000, std::vector<int16_t>(1000, 100));
}

// Runs an engine with one audio system on a null backend. Tests drive a source through its public
// calls, step frames, then read the outcome from the source or straight from the backend's voices.
// The engine is handed the system by reference while this fixture owns it, so teardown order
// matters.
class AudioSources : public testsupport::EngineFixture {
protected:
    AudioSources() {
        // The raw pointer is taken before the backend moves into the system. Moving a unique_ptr
        // leaves the object where it is, so null_ stays valid as long as audio_ lives.
        auto backend = std::make_unique<engine::NullAudioBackend>();
        null_ = backend.get();
        audio_ = std::make_unique<engine::AudioSystem>(std::move(backend));
        engine().addSystem(*audio_);
    }
    // Members of this class are destroyed before those of the base, so without the reset audio_
    // would go while the engine still referred to it.
    ~AudioSources() override { engine_.reset(); }

    // The source comes back stopped, with a clip but otherwise default settings. The reference
    // must not be used once its object has been destroyed.
    engine::AudioSource& source(const char* name = "Speaker") {
        auto& s = engine().createObject(name).addComponent<engine::AudioSource>();
        s.setClip(secondClip());
        return s;
    }
    std::unique_ptr<engine::AudioSystem> audio_;
    engine::NullAudioBackend* null_ = nullptr;
};

TEST_F(AudioSources, OneShotPlaysItsLengthThenStops) {
    auto& s = source();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_TRUE(s.isPlaying()) << "playing from the call on, not from the next frame";
    engine().runFrames(10);
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    // 49 frames make 0.98 s, just short of the clip's end.
    engine().runFrames(39);
    EXPECT_TRUE(s.isPlaying());
    // 51 frames make 1.02 s. Stepping two frames instead of one keeps the check away from exactly
    // 1.0 s, where rounding could decide the result.
    engine().runFrames(2);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    EXPECT_EQ(s.audibleGain(), 0.0f);
}

TEST_F(AudioSources, LoopWrapsAndStopResets) {
    auto& s = source();
    s.setLoop(true);
    s.play();
    // 60 frames make 1.2 s, which wraps once round the 1.0 s clip and leaves 0.2 s.
    engine().runFrames(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
    // A further frame shows that the system's update does not start a stopped loop again.
    engine().runFrame();
    EXPECT_FALSE(s.isPlaying());
}

// A looping offset is taken modulo the clip length, with negative values counted back from the
// end: 2.75 becomes 0.75 and -0.25 becomes 0.75. A one-shot offset is held within 0 to 1.0 s, so
// 7.0 gives 1.0 and -3.0 gives 0.
TEST_F(AudioSources, OffsetsWrapWhenLoopingAndClampOtherwise) {
    struct Case {
        bool loop;
        double offset;
        double timeAtStart;
    };
    const Case cases[] = {{true, 0.25, 0.25}, {true, 2.75, 0.75}, {true, -0.25, 0.75},
                          {false, 0.25, 0.25}, {false, 7.0, 1.0}, {false, -3.0, 0.0}};
    for (const auto& c : cases) {
        auto& s = source();
        s.setLoop(c.loop);
        s.playFrom(c.offset);
        // Read before any frame runs, so this is the start position itself with no playback added.
        EXPECT_NEAR(s.time(), c.timeAtStart, 1e-6) << c.loop << " " << c.offset;
        s.object().destroy();
    }
    // A one-shot started at its end has nothing left to play.
    auto& s = source();
    // The start offset equals the clip length, so a single frame is enough for the source to
    // report that it has stopped.
    s.playFrom(1.0);
    engine().runFrame();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSources, TimeSetWhileStoppedIsWhereTheNextPlayStarts) {
    auto& s = source();
    // Setting the time on a stopped source stores a start position without starting playback. The
    // first frame after play() then adds 0.02 s to it, giving 0.52.
    s.setTime(0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    s.play();
    engine().runFrame();
    EXPECT_NEAR(s.time(), 0.52, 1e-6);
    s.setTime(0.1);  // seeking while playing
    engine().runFrame();
    EXPECT_NEAR(s.time(), 0.12, 1e-6);
    // Stopping discards the position reached, so the following play() starts from 0 and not from
    // 0.12.
    s.stop();
    s.play();
    EXPECT_EQ(s.time(), 0.0) << "stop forgets the position";
}

// Backwards play uses a reversed copy of the samples with a positive pitch on the voice. The
// source keeps the sign and converts positions, so time() still refers to the original clip and
// falls from 1.0 towards 0.
TEST_F(AudioSources, NegativePitchPlaysTheReversedClipFromItsEnd) {
    auto& s = source();
    s.setPitch(-2.0f);
    s.play();
    const auto* voice = null_->voice(1);
    // The assertion ends the test here if there is no voice, before the pointer is read below.
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->buffer, s.clip()->reversed()) << "the voice plays the reversed copy";
    EXPECT_FLOAT_EQ(voice->params.pitch, 2.0f);
    // Five frames at double speed cover 5 * 0.02 * 2 = 0.2 s of clip.
    engine().runFrames(5);
    EXPECT_NEAR(s.time(), 1.0 - 0.2, 1e-6) << "counts down at twice the speed";
    EXPECT_FLOAT_EQ(s.effectivePitch(), -2.0f);
    // 26 frames in all cover 1.04 s at double speed, which is past the clip's start.
    engine().runFrames(21);
    EXPECT_FALSE(s.isPlaying()) << "a backwards one-shot ends at the clip's start";
}

// A change of sign swaps the voice's buffer, so the position has to be mirrored: 0.3 s in the clip
// is 0.7 s in its reversed copy. Without that the sound would jump at each turn.
TEST_F(AudioSources, PitchChangingSignCarriesOnFromTheSamePlace) {
    auto& s = source();
    s.setLoop(true);
    s.play();
    engine().runFrames(15);  // 0.3 s in
    s.setPitch(-1.0f);
    engine().runFrame();
    EXPECT_EQ(null_->voice(1)->buffer, s.clip()->reversed());
    // With the frame above, six frames go back 0.12 s, from 0.3 to 0.18.
    engine().runFrames(5);
    EXPECT_NEAR(s.time(), 0.18, 1e-6) << "turned round at 0.3 s and went back for six frames";
    s.setPitch(0.0f);
    engine().runFrames(5);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.18, 1e-6) << "pitch 0 holds the sound where it is";
    s.setPitch(1.0f);
    // Five frames forwards add 0.1 s to the held 0.18, and the voice is back on the original
    // buffer.
    engine().runFrames(5);
    EXPECT_NEAR(s.time(), 0.28, 1e-6);
    EXPECT_EQ(null_->voice(1)->buffer, s.clip());
}

TEST_F(AudioSources, SoundRunsOnRealTimeWhileTheGameIsPaused) {
    auto& s = source();
    s.play();
    // A time scale of 0 stops scaled game time, yet ten frames must still move the sound by 0.2 s.
    engine().setTimeScale(0.0f);
    engine().runFrames(10);
    EXPECT_NEAR(s.time(), 0.2, 1e-6);
}

// Two refusals are provoked in turn, first by an inactive object and then by a missing clip. The
// object is made active again before the clip is removed, so the second warning can only concern
// the clip.
TEST_F(AudioSources, DisabledSourcesStopAndRefuseToPlay) {
    auto& s = source();
    std::vector<std::string> warnings;
    // The callback holds a reference to the local vector, so the capture has to be removed before
    // this test returns.
    engine::Log::setCapture([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    s.play();
    s.object().setActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    EXPECT_FALSE(s.isPlaying());
    s.object().setActive(true);
    s.setClip(nullptr);
    s.play();
    EXPECT_FALSE(s.isPlaying());
    // Cleared ahead of the ASSERT below, which returns from the test when it fails and would leave
    // the callback with a dangling reference.
    engine::Log::setCapture({});
    // Exactly two means that deactivating, reactivating and removing the clip log no warning of
    // their own.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("disabled"), std::string::npos);
    EXPECT_NE(warnings[1].find("no clip"), std::string::npos);
}

TEST_F(AudioSources, ANewClipStopsThePlayingOne) {
    auto& s = source();
    s.play();
    // The new clip has the same samples as the old one, so it is the assignment that stops
    // playback, not a difference in content.
    s.setClip(secondClip());
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSources, DestroyedSourcesGiveBackTheirVoices) {
    auto& a = source("A");
    auto& b = source("B");
    a.play();
    b.play();
    EXPECT_EQ(null_->voiceCount(), 2u);
    a.object().destroy();
    // The counts are read after a frame has run, which gives the engine the chance to complete the
    // destruction. From here on the reference a is dead.
    engine().runFrame();
    EXPECT_EQ(null_->voiceCount(), 1u);
    EXPECT_EQ(audio_->sourceCount(), 1u);
}

TEST_F(AudioSources, PlayOnAwakeStartsWhenEnabled) {
    auto& object = engine().createObject("Jingle");
    // The object is inactive before the component is added, so the clip and the flag are both in
    // place when it is first enabled. Playback then starts inside setActive(true), with no frame
    // needed.
    object.setActive(false);
    auto& s = object.addComponent<engine::AudioSource>();
    s.setClip(secondClip());
    s.setPlayOnAwake(true);
    EXPECT_FALSE(s.isPlaying());
    object.setActive(true);
    EXPECT_TRUE(s.isPlaying());
}

// The source is routed to Player while the exposed parameters sit on its parent CarSounds, so each
// change must pass down the group tree. Gains multiply and so do pitches, and a new value is read
// after the next frame.
TEST_F(AudioSources, VolumeAndMixerGroupsSetWhatIsHeard) {
    auto mixer = engine::AudioMixer::fromJson(nlohmann::ordered_json::parse(R"({"groups": {"name": "Master",
        "children": [{"name": "CarSounds", "exposeVolume": "VolumeCarSounds", "exposePitch": "PitchShiftCarSounds",
        "children": [{"name": "Player"}]}]}})"), "Test");
    auto& s = source();
    s.setLoop(true);
    s.setVolume(0.5f);
    s.setPitch(1.5f);
    s.setOutputGroup(mixer->findMatchingGroups("Player").front());
    s.play();
    engine().runFrame();
    EXPECT_FLOAT_EQ(s.audibleGain(), 0.5f);
    EXPECT_FLOAT_EQ(s.effectivePitch(), 1.5f);
    // -6.0206 dB is a gain of 0.5, so the source's volume of 0.5 becomes 0.25. The group pitch of
    // 0.5 turns 1.5 into 0.75.
    mixer->setFloat("VolumeCarSounds", -6.0206f);
    mixer->setFloat("PitchShiftCarSounds", 0.5f);
    engine().runFrame();
    EXPECT_NEAR(s.audibleGain(), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(s.effectivePitch(), 0.75f);
    EXPECT_FLOAT_EQ(null_->voice(1)->params.pitch, 0.75f);
    mixer->setFloat("VolumeCarSounds", -80.0f);
    engine().runFrame();
    EXPECT_EQ(s.audibleGain(), 0.0f) << "a group at -80 dB is silent";
    EXPECT_EQ(null_->voice(1)->params.gain, 0.0f);
    // The group returns to 0 dB first, so the silence that follows comes from the source's volume
    // alone.
    mixer->setFloat("VolumeCarSounds", 0.0f);
    s.setVolume(0.0f);
    engine().runFrame();
    EXPECT_EQ(s.audibleGain(), 0.0f) << "volume 0 is silent";
}

TEST_F(AudioSources, ThreeDSoundsFollowTheListenerOnTheCamera) {
    auto& camera = engine().createObject("MainCamera");
    camera.addComponent<engine::AudioListener>();
    auto& s = source("Car");
    s.setLoop(true);
    s.setSpatialBlend(1.0f);
    s.setMinDistance(5.0f);
    s.setMaxDistance(500.0f);
    s.setDopplerLevel(0.0f);
    s.transform().setPosition({0.0f, 0.0f, 20.0f});
    s.play();
    engine().runFrame();
    // The default rolloff gives minimum distance over distance: 5 / 20 = 0.25. With the camera
    // moved to 10 the distance is 10 and the gain 0.5.
    EXPECT_NEAR(s.audibleGain(), 0.25f, 1e-5);
    EXPECT_GT(null_->voice(1)->params.pan.z, 0.99f) << "ahead of the camera";
    camera.transform().setPosition({0.0f, 0.0f, 10.0f});
    engine().runFrame();
    EXPECT_NEAR(s.audibleGain(), 0.5f, 1e-5) << "the listener follows the camera";
    // Now 2 m apart, inside the 5 m minimum, where the gain is held at 1 instead of rising to 2.5.
    camera.transform().setPosition({0.0f, 0.0f, 18.0f});
    engine().runFrame();
    EXPECT_FLOAT_EQ(s.audibleGain(), 1.0f) << "full volume inside the minimum distance";
    s.setSpatialBlend(0.0f);
    camera.transform().setPosition({0.0f, 0.0f, -1000.0f});
    engine().runFrame();
    EXPECT_FLOAT_EQ(s.audibleGain(), 1.0f) << "a 2D source ignores distance";
    EXPECT_EQ(null_->voice(1)->params.pan, glm::vec3(0.0f));
}

// Velocity comes from the change in position between frames, so each step moves the source first
// and then runs one frame.
TEST_F(AudioSources, DopplerFollowsMotionAndCanBeSwitchedOff) {
    auto& camera = engine().createObject("MainCamera");
    camera.addComponent<engine::AudioListener>();
    auto& s = source("Car");
    s.setLoop(true);
    s.setSpatialBlend(1.0f);
    s.transform().setPosition({0.0f, 0.0f, 100.0f});
    s.play();
    engine().runFrame();
    EXPECT_FLOAT_EQ(s.effectivePitch(), 1.0f) << "no velocity in the first frame";
    // 1 m per 0.02 s frame = 50 m/s toward the listener.
    s.transform().setPosition({0.0f, 0.0f, 99.0f});
    engine().runFrame();
    const float c = engine::kSpeedOfSoundMetresPerSecond;
    EXPECT_NEAR(s.effectivePitch(), c / (c - 50.0f), 1e-3);
    s.setDopplerLevel(0.0f);
    // The source moves another metre at the same 50 m/s, so only the doppler level can account for
    // the pitch returning to 1.
    s.transform().setPosition({0.0f, 0.0f, 98.0f});
    engine().runFrame();
    EXPECT_FLOAT_EQ(s.effectivePitch(), 1.0f);
}

// With no audio system added, nothing advances the source: it goes on reporting the state and
// offset it was given, however many frames run.
TEST(AudioSourceWithoutSystem, KeepsItsStateButItsTimeStands) {
    engine::EngineOptions options;
    engine::Engine engine(options);
    auto& s = engine.createObject("Speaker").addComponent<engine::AudioSource>();
    s.setClip(secondClip());
    s.playFrom(0.3);
    engine.runFrames(100);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, 1e-6);
}

TEST(AudioSourceOutlivingSystem, ASystemGoneFirstLeavesSourcesSafe) {
    engine::Engine engine;
    auto audio = std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioBackend>());
    engine.addSystem(*audio);
    auto& s = engine.createObject("Speaker").addComponent<engine::AudioSource>();
    s.setClip(secondClip());
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // The engine has to let go of the system before reset() frees it, since it was only given a
    // reference.
    engine.removeSystem(*audio);
    audio.reset();
    // Under the sanitizers a source still reaching the freed system fails here.
    EXPECT_NO_THROW(s.play());
    EXPECT_NO_THROW(s.stop());
    EXPECT_FALSE(s.isPlaying());
    // Destroying the source is checked too, because its cleanup must also cope with the system
    // being gone.
    s.object().destroy();
    engine.runFrame();
    EXPECT_TRUE(engine.findComponents<engine::AudioSource>().empty());
}

// Adds a temporary resource root holding a tone, a mixer and the templates that each test writes.
// Resource root and caches are shared by the whole process, so they are set up before and restored
// after each test.
class AudioTemplates : public AudioSources {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("tiltrally-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Audio/AudioMixer");
        std::filesystem::copy_file(std::filesystem::path(TILTRALLY_TEST_FIXTURES) / "audio/Tone16Mono.wav",
                                   dir_ / "Audio/Tone.wav");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything loads it.
        std::ofstream(dir_ / "Audio/AudioMixer/Master.json")
            << R"({"groups": {"name": "Master", "children": [{"name": "CarSounds", "children": [{"name": "Player"}]}]}})";
        previous_ = engine::Resources::root();
        engine::Resources::setRoot(dir_);
        // Caches are emptied after the root changes, so nothing loaded under the previous root can
        // answer for a path in this one.
        engine::Resources::clearCache();
        engine::AudioMixer::clearCache();
        engine::AudioClip::clearCache();
        engine::registerAudioComponents();
    }
    // Runs before the fixture's destructor, so the engine and its objects still exist while the
    // caches are emptied and the directory is removed.
    void TearDown() override {
        engine::Resources::setRoot(previous_);
        engine::Resources::clearCache();
        engine::AudioMixer::clearCache();
        engine::AudioClip::clearCache();
        std::filesystem::remove_all(dir_);
    }
    // The path is given as instantiate() takes it, without extension: "Items/Rocket" is stored as
    // Items/Rocket.template.json, and missing parent directories are created.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir_ / path).parent_path());
        std::ofstream(dir_ / (path + ".template.json")) << text;
    }
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

TEST_F(AudioTemplates, TemplateFilesMakeRoutedSources) {
    write("Items/Rocket", R"({"name": "Rocket", "children": [{"name": "MissileAudio", "components": [
        {"type": "AudioSource", "clip": "Audio/Tone", "loop": true, "playOnAwake": true, "spatialBlend": 1,
         "minDistance": 5, "maxDistance": 200, "rolloff": "Linear", "dopplerLevel": 0, "outputGroup": "Player"}]}]})");
    auto& rocket = engine::Resources::instantiate("Items/Rocket");
    auto* s = rocket.findChild("MissileAudio")->getComponent<engine::AudioSource>();
    ASSERT_NE(s, nullptr);
    // No frame has run yet: playOnAwake takes effect during instantiate(), with the clip already
    // assigned.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip()->frameCount(), 400u);
    EXPECT_EQ(s->rolloffMode(), engine::AudioRolloffMode::Linear);
    EXPECT_EQ(s->maxDistance(), 200.0f);
    ASSERT_NE(s->outputGroup(), nullptr);
    EXPECT_EQ(s->outputGroup()->path(), "Master/CarSounds/Player");
    // Compares pointers, so the source must be routed to the mixer's own group object and not to a
    // copy.
    EXPECT_EQ(s->outputGroup()->mixer().findMatchingGroups("Player").front(), s->outputGroup());
}

// Each template has a single bad value, an unknown group, clip or rolloff name, so each throw has
// one possible cause.
TEST_F(AudioTemplates, AnUnknownGroupOrClipIsAnError) {
    write("A", R"({"name": "A", "components": [{"type": "AudioSource", "outputGroup": "Nobody"}]})");
    write("B", R"({"name": "B", "components": [{"type": "AudioSource", "clip": "Audio/Missing"}]})");
    write("C", R"({"name": "C", "components": [{"type": "AudioSource", "rolloff": "Cubic"}]})");
    for (const char* path : {"A", "B", "C"}) EXPECT_THROW(engine::Resources::instantiate(path), engine::ResourceError) << path;
}

}  // namespace
