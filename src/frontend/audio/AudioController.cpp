/*
 * Builds the audio object from a template recipe, keeps one copy alive across scenes and passes
 * volume and pitch changes to the master mixer. Create registers the recipe on first use and
 * instantiates it; onCreate then decides whether the new copy stays and becomes the thread's
 * instance. Every level goes through SetParameter, which gets the mixer from a lazy, cached load.
 * Music requests go on to the MusicController on the same object, with the saved level set first.
 */
#include "frontend/audio/AudioController.h"

#include "core/User.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/MusicController.h"
#include "frontend/audio/MusicPlaylists.h"

namespace {

// Per thread, as the running engine is: training runs several engines side by side.
thread_local AudioController* instance = nullptr;

}  // namespace

AudioController* AudioController::Instance() { return instance; }

void AudioController::registerAudioController() {
    engine::Resources::registerTemplate(kTemplatePath, [](engine::SceneObject& root) {
        root.setName(kObjectName);
        auto& player = root.engine().createObject("MusicPlayer", &root);
        auto& source = player.addComponent<engine::AudioSource>();
        source.setLoop(false);
        source.setSpatialBlend(0.0f);
        auto& music = root.addComponent<MusicController>();
        music.musicPlayer = &source;
        // One try covers both loads, so a mixer that throws also skips the playlists. A mixer that
        // merely lacks the group logs an error, and the playlists still load.
        try {
            const auto groups = engine::AudioMixer::load(kMixerPath)->findMatchingGroups("Music");
            if (groups.empty())
                engine::Log::error("Audio Mixer not found");
            else
                source.setOutputGroup(groups.front());
            music._musicPlaylists = MusicPlaylists::Load();
        } catch (const std::exception& e) {
            // Without the mixer or the playlists the game runs on without music.
            engine::Log::error("AudioController: {}", e.what());
        }
        // Added after the MusicController, because onCreate looks that component up on this same
        // object.
        root.addComponent<AudioController>();
    });
}

engine::SceneObject& AudioController::Create() {
    // The check keeps repeated calls from registering the recipe again.
    if (!engine::Resources::hasTemplate(kTemplatePath)) registerAudioController();
    return engine::Resources::instantiate(kTemplatePath);
}

void AudioController::onCreate() {
    _musicController = object().getComponent<MusicController>();
    const auto copies = engine().findComponents<AudioController>();
    // An instance that is already destroyed does not count as a rival, so a new copy can take over
    // from it. The count of copies in the engine also catches one that is not the recorded
    // instance.
    const bool another = instance != nullptr && instance != this && !instance->isDestroyed();
    if (another || copies.size() > 1) {
        // The copy of a reloaded scene goes; the first one keeps playing.
        object().destroy();
        return;
    }
    object().keepAcrossScenes();
    instance = this;
}

void AudioController::onDestroy() {
    // A surplus copy also passes through here when it goes; without the comparison it would clear
    // the pointer to the copy that keeps playing.
    if (instance == this) instance = nullptr;
}

MusicController* AudioController::GetMusicController() const { return _musicController; }

engine::AudioMixer* AudioController::Mixer() {
    // A failed load leaves masterMixer empty, so the next call tries again, while warnedNoMixer_
    // limits the error to one log entry per controller.
    if (!masterMixer) {
        try {
            masterMixer = engine::AudioMixer::load(kMixerPath);
        } catch (const std::exception& e) {
            if (!warnedNoMixer_) engine::Log::error("AudioController: {}", e.what());
            warnedNoMixer_ = true;
        }
    }
    return masterMixer.get();
}

void AudioController::SetParameter(const char* parameter, float value) {
    engine::AudioMixer* mixer = Mixer();
    // Without a mixer the change is dropped quietly, since Mixer has already logged the reason.
    if (mixer == nullptr) return;
    if (!mixer->setFloat(parameter, value)) engine::Log::warning("AudioController: the mixer has no parameter \"{}\"", parameter);
}

void AudioController::SetCarSoundVolume(float level) { SetParameter(kCarVolumeParameter, engine::levelToDecibels(level)); }

void AudioController::SetMusicVolume(float level) { SetParameter(kMusicVolumeParameter, engine::levelToDecibels(level)); }

// Writes only to the mixer and leaves the saved setting alone, which is what lets UnMuteCarSounds
// read the old level back.
void AudioController::MuteCarSounds() { SetParameter(kCarVolumeParameter, engine::kSilenceDecibels); }

void AudioController::UnMuteCarSounds() { SetCarSoundVolume(User::Instance().settings.audioPercentageOfMaxVolume); }

void AudioController::ShiftPitchCarSound(float shift) { SetParameter(kCarPitchParameter, shift); }

void AudioController::PlayMusic(Playlists playlist) {
    // The level is set before the playlist starts, so the first track does not begin at an
    // outdated volume.
    SetMusicVolume(User::Instance().settings.musicPercentageOfMaxVolume);
    if (_musicController) _musicController->PlayMusic(playlist);
}

void AudioController::ApplySavedLevels() {
    const Settings& settings = User::Instance().settings;
    SetCarSoundVolume(settings.audioPercentageOfMaxVolume);
    SetMusicVolume(settings.musicPercentageOfMaxVolume);
}

void AudioController::StopMusic() {
    if (_musicController) _musicController->StopMusic();
}
