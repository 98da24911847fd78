// The sounds of a whole headless race on the test oval, as a player would hear them: the menu
// music runs on into the race, the scene builder gives the cars their saved level, the engine
// rises in pitch as the car drives off, and pause silences the cars until resume.
#include <gtest/gtest.h>

#include "core/GameBoot.h"
#include "core/MenuPipelineHooks.h"
#include "core/Race.h"
#include "core/RaceController.h"
#include "core/RaceParticipant.h"
#include "core/User.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "frontend/audio/AudioController.h"
#include "frontend/audio/EngineAudio.h"
#include "frontend/audio/MusicController.h"
#include "testbench/LineFollowingPhone.h"
#include "unit/core/GameFlowTestSupport.h"

namespace {

class FakeMenu : public MenuPipelineHooks {
public:
    void DisableGenericSelectionView() override {}
    MenuSettings& GetMenuSettings() override { return settings; }
    MenuSettings settings{"Player"};
};

class RaceSounds : public gameflow_test::GameFlowFixture {
protected:
    RaceSounds()
        : physics_(*engine_),
          input_(std::make_unique<LineFollowingPhone>()),
          audio_(std::make_unique<engine::NullAudioBackend>()) {
        engine::AudioMixer::clearCache();
        engine_->addSystem(input_);
        engine_->addSystem(audio_);
        game::registerGameContent();
    }
    ~RaceSounds() override {
        engine_->removeSystem(input_);
        engine_->removeSystem(audio_);
        engine::AudioMixer::clearCache();
    }
    static float carVolume_dB() {
        float value = 0.0f;
        engine::AudioMixer::load(AudioController::kMixerPath)->getFloat(AudioController::kCarVolumeParameter, value);
        return value;
    }

    engine::PhysicsWorld physics_;
    engine::Input input_;
    engine::AudioSystem audio_;
};

TEST_F(RaceSounds, TheMenuMusicRunsOnAndTheCarsFollowPauseAndResume) {
    User::Instance().settings.audioPercentageOfMaxVolume = 0.5f;
    AudioController::Create();
    AudioController* audio = AudioController::Instance();
    ASSERT_NE(audio, nullptr);
    audio->PlayMusic(Playlists::MENU);
    audio->MuteCarSounds();  // whatever the menu left, the race sets the saved level
    engine_->runFrame();
    ASSERT_TRUE(audio->GetMusicController()->musicPlayer->isPlaying());

    FakeMenu menu;
    menu.settings.gameMode = GameMode::VERSUS;
    menu.settings.selectedMap = AvailableMaps::Map_004;
    menu.settings.numberOfLaps = 1;
    flow().OnLeavingMenu(menu);

    RaceController* controller = nullptr;
    EngineAudio* sound = nullptr;
    for (int frame = 0; frame < 100 && sound == nullptr; ++frame) {
        engine_->runFrame();
        controller = engine_->findComponent<RaceController>();
        sound = engine_->findComponent<EngineAudio>();
    }
    ASSERT_NE(sound, nullptr) << "the player's car has no engine sound";
    engine_->runFrames(2);
    EXPECT_EQ(AudioController::Instance(), audio) << "the audio object outlives the menu";
    EXPECT_TRUE(audio->GetMusicController()->musicPlayer->isPlaying());
    EXPECT_NEAR(carVolume_dB(), -6.0206f, 1e-3) << "the scene builder's saved level";
    ASSERT_NE(sound->m_LowAccel.get(), nullptr);
    EXPECT_FLOAT_EQ(sound->m_LowAccel->pitch(), 1.0f) << "standing on the grid";

    // The countdown starts once the scene builder stops waiting for the race interface.
    RaceParticipant* player = controller ? controller->GetCurrentRace()->FindPlayer() : nullptr;
    ASSERT_NE(player, nullptr);
    for (int frame = 0; frame < 50 * 60 && player->raceState != RaceParticipant::State::IN_RACE; ++frame)
        engine_->runFrame();
    ASSERT_EQ(player->raceState, RaceParticipant::State::IN_RACE);
    engine_->runFrames(50 * 5);
    EXPECT_GT(sound->m_LowAccel->pitch(), 1.5f) << "the engine sounds higher when driving";

    ASSERT_NE(controller, nullptr);
    controller->PauseGame(true, nullptr);
    EXPECT_FLOAT_EQ(carVolume_dB(), -80.0f);
    engine_->runFrames(3);
    controller->UnPauseGame(true);
    EXPECT_NEAR(carVolume_dB(), -6.0206f, 1e-3);
}

}  // namespace
