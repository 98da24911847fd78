// The background music: plays the current playlist one song after the other on a source that
// does not loop, starting the next song when one ends, for ever. The P key skips to the next
// song. Music never starts before the first PlayMusic, and StopMusic fades the song out.
#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/MusicPlaylists.h"
#include "frontend/audio/Playlists.h"


class MusicController : public engine::Component {
public:
    // The fade-out lowers the volume by this much per second of game time...
    static constexpr float kFadeOutPerSecond = 0.8f;
    // ...until it is no louder than this.
    static constexpr float kFadeOutFloor = 0.05f;

    // The source on its own object; when unset at start, the first AudioSource on this object or below.
    engine::ComponentRef<engine::AudioSource> musicPlayer;
    std::shared_ptr<const MusicPlaylists> _musicPlaylists;

    // Restarts the given list at its first song once the song now playing ends (it is not cut off).
    // A value outside the enum keeps the current list.
    void PlayMusic(Playlists playlist);
    // Fades the song out and plays no further song.
    void StopMusic();

    bool IsFadingOut() const { return fadeOutTask.valid() && isTaskRunning(fadeOutTask); }
    const MusicPlaylists::ClipList& CurrentPlaylist() const { return currentPlaylist; }
    int NextSongIndex() const { return _nextSongIndex; }
    bool Play() const { return play; }

    void onStart() override;
    void onFrame() override;

private:
    engine::AudioSource* Player();
    void PlayNextSong();
    engine::Task FadeOut();

    int _nextSongIndex = 0;
    MusicPlaylists::ClipList currentPlaylist;
    bool play = false;
    engine::TaskHandle fadeOutTask;
    bool warnedEmpty_ = false;
};
