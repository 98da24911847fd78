// The one audio object of the process (scene object "AudioController", kept across scenes): it
// sets the master mixer's exposed levels, through which pause, the tutorial and the settings
// act on every car sound and on the music at once, and it starts the music.
//
// Levels are fractions of the maximum (0..1, as the settings store them) and reach the mixer as
// decibels; a level that is NaN or below 0 is silence and one above 1 is full volume.
#pragma once

#include <memory>

#include "core/AudioControllerHooks.h"
#include "engine/core/Component.h"
#include "frontend/audio/Playlists.h"

namespace engine {
class AudioMixer;
class Engine;
class SceneObject;
}  // namespace engine
class MusicController;

class AudioController : public engine::Component, public AudioControllerHooks {
public:
    static constexpr const char* kMixerPath = "Audio/AudioMixer/Master";
    static constexpr const char* kCarVolumeParameter = "VolumeCarSounds";
    static constexpr const char* kCarPitchParameter = "PitchShiftCarSounds";
    static constexpr const char* kMusicVolumeParameter = "VolumeMusic";
    // A template recipe of the whole object: the controller, its music controller with the
    // playlists asset, and the music source on the child "MusicPlayer" in the mixer group "Music".
    static constexpr const char* kTemplatePath = "Audio/AudioController";

    // The living copy; null before the first one is created and after it is gone.
    static AudioController* Instance();

    // Registers the template recipe.
    static void registerAudioController();
    // A fresh object from the recipe at the root of the active scene; it keeps itself across
    // scenes, or destroys itself when another copy already lives.
    static engine::SceneObject& Create();

    std::shared_ptr<engine::AudioMixer> masterMixer;  // the shared mixer of kMixerPath when unset

    void SetCarSoundVolume(float level) override;
    void SetMusicVolume(float level);
    // The car and music levels of the saved settings, as the menu and a quick race start with.
    void ApplySavedLevels();
    void MuteCarSounds() override;
    // Back to the saved car-sound level.
    void UnMuteCarSounds();
    // A pitch factor for every car sound (1 = unchanged).
    void ShiftPitchCarSound(float shift);
    // The saved music level, then the playlist (see MusicController::PlayMusic).
    void PlayMusic(Playlists playlist);
    void StopMusic();

    MusicController* GetMusicController() const;

    void onCreate() override;
    void onDestroy() override;

private:
    engine::AudioMixer* Mixer();
    void SetParameter(const char* parameter, float value);

    MusicController* _musicController = nullptr;
    bool warnedNoMixer_ = false;
};
