// The menu's first start with the audio object there: the saved levels reach the mixer and the
// menu playlist starts.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "frontend/audio/AudioController.h"
#include "frontend/audio/MusicController.h"
#include "unit/frontend/MenuFixture.h"

namespace {

// Adds an audio system on the null backend and the audio object's recipe to the menu fixture, so a
// test can create the audio object, open the menu and read the mixer. The mixer cache is cleared
// before and after, as it would carry levels between tests.
class MenuMusic : public menu_test::MenuFixture {
protected:
    MenuMusic() : audio_(std::make_unique<engine::NullAudioBackend>()) {
        engine::AudioMixer::clearCache();
        engine().addSystem(audio_);
        AudioController::registerAudioController();
    }
    ~MenuMusic() override {
        // audio_ is destroyed before the base fixture and its engine, so the engine must let go of
        // it first.
        engine().removeSystem(audio_);
        engine::AudioMixer::clearCache();
    }
    static float parameter(const char* name) {
        float value = 0.0f;
        engine::AudioMixer::load(AudioController::kMixerPath)->getFloat(name, value);
        return value;
    }
    engine::AudioSystem audio_;
};

TEST_F(MenuMusic, TheFirstStartAppliesTheSavedLevelsAndPlaysTheMenuList) {
    User::Instance().settings.audioPercentageOfMaxVolume = 0.5f;
    User::Instance().settings.musicPercentageOfMaxVolume = 0.0f;
    // The audio object is created after the levels are saved and before the menu opens, so the
    // menu's first start finds both.
    AudioController::Create();
    open();
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_NEAR(parameter(AudioController::kCarVolumeParameter), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(parameter(AudioController::kMusicVolumeParameter), -80.0f) << "music at level 0 is silent";
    engine::AudioSource& player = *audio->GetMusicController()->musicPlayer.get();
    EXPECT_TRUE(player.isPlaying());
    // The list is started even at level 0; the song runs unheard, so raising the level later needs
    // no new start.
    EXPECT_FLOAT_EQ(player.audibleGain(), 0.0f);
    ASSERT_NE(player.clip(), nullptr);
    EXPECT_EQ(player.clip()->name(), "Audio/Music/MenuTheme01");
}

}  // namespace
