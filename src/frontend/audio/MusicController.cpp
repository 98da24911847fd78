/*
 * Keeps music going by polling: each frame in which the source is silent and play is set, the next
 * song of the current list starts. PlayMusic and StopMusic mostly change the state that this poll
 * reads, and a task does the fading.
 */
#include "frontend/audio/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

void MusicController::onStart() {
    if (!musicPlayer)
        if (auto* source = object().getComponentInChildren<engine::AudioSource>(true)) musicPlayer = source;
    if (engine::AudioSource* source = Player()) source->setLoop(false);  // the next song follows when it stops
}

engine::AudioSource* MusicController::Player() { return musicPlayer.get(); }

void MusicController::PlayMusic(Playlists playlist) {
    if (IsFadingOut()) {
        stopTask(fadeOutTask);
        fadeOutTask = {};
        // The interrupted fade never reaches its own restore, so the volume is put back here.
        if (engine::AudioSource* source = Player()) source->setVolume(1.0f);
    }
    if (_musicPlaylists)
        if (const MusicPlaylists::ClipList* list = _musicPlaylists->ListFor(playlist)) currentPlaylist = *list;
    _nextSongIndex = 0;
    play = true;
    warnedEmpty_ = false;
}

void MusicController::StopMusic() {
    // A second call during a fade starts nothing: another task would double the rate and take the
    // half-faded volume as the one to restore.
    if (!IsFadingOut()) fadeOutTask = startTask(FadeOut());
    // Cleared at once, so the poll does not start another song when the fade stops the source.
    play = false;
}

void MusicController::onFrame() {
    engine::AudioSource* source = Player();
    if (source == nullptr) return;
    const auto* input = engine().findSystem<engine::Input>();
    const bool skip = input != nullptr && input->getKeyUp(engine::Key::P);
    if ((!source->isPlaying() && play) || skip) PlayNextSong();
}

void MusicController::PlayNextSong() {
    if (currentPlaylist.empty()) {
        // Nothing to index: no music, and one warning rather than one per frame.
        if (!warnedEmpty_) engine::Log::warning("MusicController: the playlist has no song; no music plays");
        warnedEmpty_ = true;
        return;
    }
    if (_nextSongIndex < 0 || _nextSongIndex >= static_cast<int>(currentPlaylist.size())) _nextSongIndex = 0;
    engine::AudioSource* source = Player();
    source->setClip(currentPlaylist[static_cast<size_t>(_nextSongIndex)]);
    source->play();
    // Wraps to the first song: in a list of three, index 2 is followed by 0.
    _nextSongIndex = (_nextSongIndex + 1) % static_cast<int>(currentPlaylist.size());
}

engine::Task MusicController::FadeOut() {
    engine::AudioSource* source = Player();
    if (source == nullptr) co_return;
    const float startVolume = source->volume();
    while (source->volume() > kFadeOutFloor) {
        // From volume 1 down to the floor of 0.05 takes about 1.2 seconds.
        source->setVolume(source->volume() - kFadeOutPerSecond * engine().time().deltaTime());
        co_await engine::nextFrame();
        source = Player();
        if (source == nullptr) co_return;
    }
    source->stop();
    // Restored only after the stop, so the song is not heard jumping back to full volume.
    source->setVolume(startVolume);
    fadeOutTask = {};
}
