// The process's audio object on the null backend: the mixer levels it sets, the one copy that
// survives, and the music it plays from the playlists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/GameBoot.h"
#include "core/User.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "frontend/InputScript.h"
#include "frontend/audio/AudioController.h"
#include "frontend/audio/MusicController.h"
#include "frontend/audio/MusicPlaylists.h"
#include "frontend/settings/SettingsMenuController.h"
#include "frontend/settings/SettingsMenuScene.h"
#include "support/EngineFixture.h"

namespace {

// NaN compares false with everything, so a plain range check can let it through. Both constants
// feed the table of odd levels below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A song of `seconds` at 1000 frames per second; headless frames are 0.02 s.
std::shared_ptr<const engine::AudioClip> song(const char* name, double seconds) {
    // The frame count is seconds * 1000, cut to a whole number, in one channel. A 0.5 s song has
    // 500 samples and so lasts 25 headless frames, the figure the frame counts in the tests below
    // rest on. The name is what playing() reports.
    return std::make_shared<const engine::AudioClip>(name, 1, 1000,
                                                     std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

// Runs the real audio controller inside a headless engine, with a null audio backend, scripted
// keys and a temporary data folder. Tests get the controller from controller() or
// controllerWithMenu(), run frames, then read the result back through the mixer parameters, the
// music player's source or the captured warnings. User and the mixer cache outlive a single test,
// so both are cleared on the way in and on the way out.
class AudioControllerTest : public testsupport::EngineFixture {
protected:
    AudioControllerTest() {
        namespace fs = std::filesystem;
        // The process id keeps test programs that run side by side out of each other's folder.
        // Tests within one process share the path, so the destructor has to remove it.
        data_ = fs::temp_directory_path() / ("tiltrally-audio-" + std::to_string(::getpid()));
        fs::create_directories(data_);
        // The override is in place before the old User is dropped, so a User created later finds
        // the temporary folder as its data folder.
        engine::storage::DataFolder::setOverride(data_);
        User::DiscardInstance();
        // The cache hands the same mixer to whoever loads the path, which is how parameter() sees
        // what the controller set. Uncleared, it would also carry one test's levels into the next.
        engine::AudioMixer::clearCache();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio_ = std::make_unique<engine::AudioSystem>(std::move(backend));
        engine().addSystem(*audio_);
        auto script = std::make_unique<engine::ScriptedInputSource>();
        // The raw pointer is taken before ownership moves into Input. It lets tests add keys later
        // and is valid only as long as input_ lives.
        script_ = script.get();
        input_ = std::make_unique<engine::Input>(std::move(script));
        engine().addSystem(*input_);
        game::registerGameContent();
        engine::Log::setCapture([this](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) warnings_.push_back(text);
        });
    }
    // The log capture holds `this`, so it goes before warnings_ does. The engine holds audio_ and
    // input_ by reference, and members of this class are destroyed before those of the base, so
    // the engine must be reset here while both systems still exist.
    ~AudioControllerTest() override {
        engine::Log::setCapture({});
        engine_.reset();
        engine::AudioMixer::clearCache();
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::filesystem::remove_all(data_, ignored);
    }

    // Each call runs Create again, so a test calls this once and keeps the reference.
    AudioController& controller() {
        AudioController::Create();
        AudioController* instance = AudioController::Instance();
        EXPECT_NE(instance, nullptr);
        return *instance;
    }
    // The controller with a menu list of the given songs in place of the game's themes.
    AudioController& controllerWithMenu(MusicPlaylists::ClipList menu) {
        AudioController& audio = controller();
        // A whole new playlists object replaces the one from the recipe, and only its menu list is
        // filled. The swap happens before PlayMusic, so the first song already comes from the
        // given list.
        auto playlists = std::make_shared<MusicPlaylists>();
        playlists->menu = std::move(menu);
        audio.GetMusicController()->_musicPlaylists = playlists;
        return audio;
    }
    static float parameter(const char* name) {
        // The start value 0 would read as full level in decibels, so the result of getFloat is
        // checked too: a misspelt parameter fails here and does not pass as 0 dB.
        float value = 0.0f;
        EXPECT_TRUE(engine::AudioMixer::load(AudioController::kMixerPath)->getFloat(name, value)) << name;
        return value;
    }
    static engine::AudioSource& player(AudioController& audio) { return *audio.GetMusicController()->musicPlayer.get(); }
    // Gives "-" when the source is stopped or has no clip, so a test can tell the gap between two
    // songs from a song.
    static std::string playing(AudioController& audio) {
        engine::AudioSource& source = player(audio);
        return source.isPlaying() && source.clip() ? source.clip()->name() : std::string("-");
    }
    size_t warningsContaining(const std::string& text) const {
        size_t n = 0;
        // Counts matching lines; a line that holds the text twice still counts once.
        for (const auto& line : warnings_) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    std::filesystem::path data_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Input> input_;
    engine::ScriptedInputSource* script_ = nullptr;
    std::vector<std::string> warnings_;
};

// Levels are clamped to 0..1 and turned into 20 * log10(level): 0.5 gives -6.0206 dB. The
// logarithm of 0 has no finite value, so 0 and whatever is clamped to it land on the floor of -80
// dB.
TEST_F(AudioControllerTest, LevelsReachTheMixerAsDecibels) {
    struct Case {
        float level;
        float decibels;
    };
    // A slider overshoot, a hand-edited file or a tutorial frame can hand any of these in.
    const Case cases[] = {{0.0f, -80.0f}, {1.0f, 0.0f},   {0.5f, -6.0206f}, {kNaN, -80.0f},
                          {-0.5f, -80.0f}, {2.0f, 0.0f},  {kInf, 0.0f},     {-kInf, -80.0f}};
    AudioController& audio = controller();
    // One controller takes all the cases in turn, so a value that was merely ignored shows up: NaN
    // follows 0.5, and a setter that skipped it would leave -6.02 dB.
    for (const Case& c : cases) {
        audio.SetCarSoundVolume(c.level);
        EXPECT_NEAR(parameter(AudioController::kCarVolumeParameter), c.decibels, 1e-3) << "car level " << c.level;
        audio.SetMusicVolume(c.level);
        EXPECT_NEAR(parameter(AudioController::kMusicVolumeParameter), c.decibels, 1e-3) << "music level " << c.level;
    }
}

// The menu and a quick race start from the saved levels: a player who turned the music off hears none.
TEST_F(AudioControllerTest, TheSavedLevelsAreAppliedTogether) {
    // The two levels differ, so a mix-up of the car and music parameters would fail. 20 *
    // log10(0.25) is -12.041 dB.
    User::Instance().settings.audioPercentageOfMaxVolume = 0.25f;
    User::Instance().settings.musicPercentageOfMaxVolume = 0.0f;
    controller().ApplySavedLevels();
    EXPECT_NEAR(parameter(AudioController::kCarVolumeParameter), -12.041f, 1e-3);
    EXPECT_FLOAT_EQ(parameter(AudioController::kMusicVolumeParameter), -80.0f);
}

TEST_F(AudioControllerTest, MuteUnmuteAndPitchActOnTheCarSounds) {
    User::Instance().settings.audioPercentageOfMaxVolume = 0.25f;
    AudioController& audio = controller();
    // This sets the mixer to 0 dB while the saved level stays 0.25. Unmuting must therefore give
    // -12.041 dB, from the settings, and not the 0 dB heard just before the mute.
    audio.SetCarSoundVolume(1.0f);
    audio.MuteCarSounds();
    EXPECT_FLOAT_EQ(parameter(AudioController::kCarVolumeParameter), -80.0f);
    audio.UnMuteCarSounds();
    EXPECT_NEAR(parameter(AudioController::kCarVolumeParameter), -12.041f, 1e-3) << "back to the saved level";
    // Pitch is a plain factor and is read back unchanged, without the decibel conversion the
    // volumes go through.
    audio.ShiftPitchCarSound(0.75f);
    EXPECT_FLOAT_EQ(parameter(AudioController::kCarPitchParameter), 0.75f);
    audio.ShiftPitchCarSound(1.0f);
    EXPECT_FLOAT_EQ(parameter(AudioController::kCarPitchParameter), 1.0f);
}

TEST_F(AudioControllerTest, TheRecipeBuildsTheObjectWithTheGamesPlaylists) {
    AudioController& audio = controller();
    EXPECT_EQ(audio.object().name(), "AudioController");
    MusicController* music = audio.GetMusicController();
    ASSERT_NE(music, nullptr);
    engine::AudioSource& source = player(audio);
    EXPECT_EQ(source.object().name(), "MusicPlayer");
    EXPECT_FALSE(source.loop()) << "the next song starts when one stops";
    ASSERT_NE(source.outputGroup(), nullptr);
    EXPECT_EQ(source.outputGroup()->path(), "Master/Music");
    ASSERT_NE(music->_musicPlaylists, nullptr);
    EXPECT_EQ(music->_musicPlaylists->menu.size(), 2u);
    engine().runFrames(3);
    EXPECT_FALSE(source.isPlaying()) << "no music before the first PlayMusic";
    // The level is saved after the controller was built, and ApplySavedLevels is not called here.
    // PlayMusic has to bring the music level up to date by itself.
    User::Instance().settings.musicPercentageOfMaxVolume = 0.5f;
    audio.PlayMusic(Playlists::MENU);
    // The song starts in a frame after PlayMusic, not within the call.
    engine().runFrame();
    EXPECT_EQ(playing(audio), "Audio/Music/MenuTheme01");
    EXPECT_NEAR(parameter(AudioController::kMusicVolumeParameter), -6.0206f, 1e-3) << "at the saved level";
}

TEST_F(AudioControllerTest, ASecondCopyGoesWhileTheFirstPlaysOnAcrossScenes) {
    AudioController& first = controllerWithMenu({song("A", 2.0), song("B", 2.0)});
    first.PlayMusic(Playlists::MENU);
    // Ten frames are 0.2 s, well inside the 2 s song, so the song cannot end by itself before the
    // last check.
    engine().runFrames(10);
    const double before = player(first).time();

    // A reloaded menu brings its own copy of the audio object.
    engine::SceneRegistry::add("AudioTest-Other", [](engine::Scene&) { AudioController::Create(); });
    engine().scenes().load("AudioTest-Other");
    engine().runFrames(2);
    EXPECT_EQ(AudioController::Instance(), &first);
    // Instance() could name the first copy while the second still lived, so the components are
    // counted as well.
    EXPECT_EQ(engine().findComponents<AudioController>().size(), 1u);
    EXPECT_EQ(playing(first), "A");
    // A restarted song would also be called "A"; only the play position shows that it went on.
    EXPECT_GT(player(first).time(), before) << "the song was not restarted";
}

TEST_F(AudioControllerTest, PlayMusicWhilePlayingRestartsTheListOnlyAfterTheSong) {
    AudioController& audio = controllerWithMenu({song("A", 1.0), song("B", 1.0)});
    audio.PlayMusic(Playlists::MENU);
    // 25 frames are 0.5 s, half of the song.
    engine().runFrames(25);
    EXPECT_EQ(playing(audio), "A");
    audio.PlayMusic(Playlists::MENU);
    engine().runFrame();
    EXPECT_EQ(playing(audio), "A");
    EXPECT_GT(player(audio).time(), 0.4) << "the song is not cut off";
    // 26 frames have run, and these make 56. Song A ends near frame 50 and the list starts over,
    // so the position is about 0.1 s. Without the second PlayMusic, B would be playing here.
    engine().runFrames(30);
    EXPECT_EQ(playing(audio), "A") << "the list starts again at its first song";
    EXPECT_LT(player(audio).time(), 0.2);
}

TEST_F(AudioControllerTest, ThePlaylistLoopsAndPSkipsToTheNextSong) {
    AudioController& audio = controllerWithMenu({song("A", 0.5), song("B", 0.5), song("C", 0.5)});
    audio.PlayMusic(Playlists::MENU);
    std::vector<std::string> heard;
    // Each song takes 25 frames, so 125 frames hold five songs: the whole list and two more, which
    // proves the wrap to the start.
    for (int frame = 0; frame < 25 * 5; ++frame) {
        engine().runFrame();
        // A song ends at a frame's end and the next starts in the next frame.
        const std::string now = playing(audio);
        // Gaps are skipped and repeated names are merged, so a song is noted once, when it starts.
        if (now != "-" && (heard.empty() || heard.back() != now)) heard.push_back(now);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C", "A", "B"}));

    // Script events carry absolute frame numbers, so the key is placed relative to the current
    // count. Down and up fall into the two frames run below.
    const int64_t next = engine().time().frameCount;
    script_->keyDown(next, engine::Key::P).keyUp(next + 1, engine::Key::P);
    const std::string before = playing(audio);
    engine().runFrames(2);
    EXPECT_NE(playing(audio), before) << "released P plays the next song at once";
    EXPECT_LT(player(audio).time(), 0.05);
}

TEST_F(AudioControllerTest, AnEmptyPlaylistPlaysNothingAndWarnsOnce) {
    AudioController& audio = controllerWithMenu({});
    // P before any PlayMusic has no list to index either.
    script_->keyDown(1, engine::Key::P).keyUp(2, engine::Key::P);
    engine().runFrames(5);
    audio.PlayMusic(Playlists::MENU);
    // A warning repeated per frame would show up about fifty times here.
    engine().runFrames(50);
    EXPECT_FALSE(player(audio).isPlaying());
    EXPECT_EQ(warningsContaining("the playlist has no song"), 2u) << "one for the key, one for the playlist";
}

TEST_F(AudioControllerTest, AMusicLevelChangeIsHeardInTheNextFrame) {
    AudioController& audio = controllerWithMenu({song("A", 10.0)});
    audio.PlayMusic(Playlists::MENU);
    engine().runFrames(2);
    engine::AudioSource& source = player(audio);
    const float saved = source.audibleGain();
    // Guards the zero check below: it would prove nothing if the song had been silent from the
    // start.
    EXPECT_GT(saved, 0.0f);
    // What the settings menu's music slider does while the song plays.
    audio.SetMusicVolume(0.0f);
    engine().runFrame();
    // -80 dB as a plain factor would be 0.0001. The exact 0 shows that the floor counts as full
    // silence.
    EXPECT_FLOAT_EQ(source.audibleGain(), 0.0f);
    EXPECT_TRUE(source.isPlaying()) << "silenced, not stopped";
    audio.SetMusicVolume(1.0f);
    engine().runFrame();
    EXPECT_FLOAT_EQ(source.audibleGain(), 1.0f);
    EXPECT_EQ(playing(audio), "A");
}

TEST_F(AudioControllerTest, StopMusicFadesTheSongOutAndRestoresTheVolume) {
    AudioController& audio = controllerWithMenu({song("A", 10.0)});
    audio.PlayMusic(Playlists::MENU);
    engine().runFrames(5);
    audio.StopMusic();
    engine().runFrames(10);
    engine::AudioSource& source = player(audio);
    EXPECT_TRUE(source.isPlaying());
    // The fade takes 0.8 per second: after ten frames of 0.02 s the volume is 1 - 0.16 = 0.84. The
    // tolerance allows for one frame more or less, a step of 0.016.
    EXPECT_NEAR(source.volume(), 1.0f - 0.8f * 0.02f * 10, 0.02f);
    // The full fade needs 1 / 0.8 = 1.25 s, about 63 frames; 70 have run after this line.
    engine().runFrames(60);
    EXPECT_FALSE(source.isPlaying());
    // The fade works on the source's own volume, so it must be back at 1 or the next song would
    // start silent.
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    engine().runFrames(10);
    EXPECT_FALSE(source.isPlaying()) << "no further song after a stop";
    audio.PlayMusic(Playlists::MENU);
    engine().runFrame();
    EXPECT_EQ(playing(audio), "A");
}

}  // namespace

namespace {

// The player drags the settings menu's music slider: the music's mixer level follows at once.
TEST_F(AudioControllerTest, TheSettingsMusicSliderSetsTheMusicLevelAsItMoves) {
    engine::UiSystem ui;
    ui.setScreenSize(glm::ivec2(1280, 720));
    engine().addSystem(ui);
    controller().PlayMusic(Playlists::MENU);
    SettingsMenuScene::Register();
    // The additive load puts the settings on top of what is already there, as when they are opened
    // from the menu. The frame after it lets the menu come up before it is looked for.
    engine().scenes().load(SettingsMenuController::kSceneName, engine::LoadSceneMode::Additive);
    engine().runFrame();
    auto* menu = engine().find("SettingsMenu")->getComponent<SettingsMenuController>();
    ASSERT_NE(menu, nullptr);

    struct Step {
        const char* script;
        float level;  // where the finger left the slider (0 at its left end)
    };
    // The steps work on the same open menu, so only the first one taps the audio tab.
    for (const Step& step : {Step{"tap AudioTab\ntap MusicSlider 0.25 0.5\n", 0.25f},
                             Step{"wait 0.1\ntap MusicSlider 0.9 0.5\n", 0.9f},
                             Step{"wait 0.1\ntap MusicSlider 0.0 0.5\n", 0.0f}}) {
        SCOPED_TRACE(step.script);
        std::string error;
        auto commands = InputScript::parse(step.script, error);
        ASSERT_TRUE(commands) << error;
        InputScript::Hooks hooks;
        hooks.ui = &ui;
        InputScript script(std::move(*commands), std::move(hooks));
        engine().addSystem(script);
        // exitCode stays empty until the script has finished. The limit of 500 frames, 10 s, keeps
        // a stuck script from hanging the test.
        for (int i = 0; i < 500 && !script.exitCode(); ++i) engine().runFrame();
        // The engine holds the script by reference, so it is taken out before the script goes out
        // of scope, and before the assertion below can leave the test.
        engine().removeSystem(script);
        ASSERT_EQ(script.exitCode(), std::optional<int>(0));

        // A tap lands only roughly on the wanted level, hence the wide tolerance. The mixer and
        // the saved setting are then compared with the slider's real value.
        const float moved = menu->musicSlider->value();
        EXPECT_NEAR(moved, step.level, 0.08f);
        EXPECT_NEAR(parameter(AudioController::kMusicVolumeParameter), engine::levelToDecibels(moved), 1e-3);
        EXPECT_FLOAT_EQ(User::Instance().settings.musicPercentageOfMaxVolume, moved);
    }
    // The UI system is a local of this test while the engine belongs to the fixture and outlives
    // it.
    engine().removeSystem(ui);
}

}  // namespace
