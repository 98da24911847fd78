// A sound emitter on a scene object: a clip with volume, pitch, looping, a start offset, 2D or
// 3D placement (spatial blend, minimum and maximum distance, rolloff, doppler) and an output
// group of a mixer. A negative pitch plays the clip backwards (from a reversed copy of it).
//
// The source's time is always a position in the clip as written, whichever way it plays: a
// backwards source counts down from the clip's length. Sound is real time: pausing the game's
// clock (time scale 0) does not stop it; the game mutes through the mixer instead.
// Without an AudioSystem in the engine a source still keeps its play state, but its time never
// advances, as if the clip were held.
#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/SpatialAudio.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A new clip stops the one playing.
    void setClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1; NaN ignored
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // negative plays backwards; NaN and infinities ignored
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    // Plays the clip as soon as the source is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);  // 0 = 2D, 1 = fully 3D, clamped
    float minDistance() const { return minDistance_; }
    void setMinDistance(float metres);  // >= 0; raises the maximum when it would pass it
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float metres);  // >= the minimum
    AudioRolloffMode rolloffMode() const { return rolloff_; }
    void setRolloffMode(AudioRolloffMode mode) { rolloff_ = mode; }
    float dopplerLevel() const { return dopplerLevel_; }
    void setDopplerLevel(float level);  // 0 (off) to 5

    const std::shared_ptr<AudioMixerGroup>& outputGroup() const { return outputGroup_; }
    // Null sends the source straight to the output, untouched by any mixer.
    void setOutputGroup(std::shared_ptr<AudioMixerGroup> group) { outputGroup_ = std::move(group); }

    // Starts from the beginning in the direction of play (the clip's end for a negative pitch),
    // or from the time set while stopped. Restarts a playing source. Without a clip, or on a
    // disabled source, it logs a warning and nothing plays.
    void play();
    // Starts at `clipSeconds` into the clip; wrapped into the clip when looping, else clamped to it.
    void playFrom(double clipSeconds);
    void stop();
    bool isPlaying() const { return playing_; }

    // Seconds into the clip; 0 when stopped.
    double time() const;
    // Seeks a playing source; on a stopped one, sets where the next play() starts.
    void setTime(double clipSeconds);

    // What the listener heard in the last frame: gain after volume, mixer and distance, and the
    // signed playback rate after mixer pitch and doppler. Both 0 while stopped.
    float audibleGain() const { return audibleGain_; }
    float effectivePitch() const { return effectivePitch_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;

    bool attachToSystem();
    void detachFromSystem();
    double normalisedOffset(double clipSeconds) const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;     // metres
    float maxDistance_ = 500.0f;   // metres
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
    float dopplerLevel_ = 1.0f;
    std::shared_ptr<AudioMixerGroup> outputGroup_;

    // Play state as last known; the system refreshes it from the backend every frame.
    bool playing_ = false;
    double time_ = 0.0;
    std::optional<double> pendingTime_;
    float audibleGain_ = 0.0f;
    float effectivePitch_ = 0.0f;

    // Owned by the system while attached.
    AudioSystem* system_ = nullptr;
    VoiceId voice_ = 0;
    bool voiceBackwards_ = false;
    std::optional<glm::vec3> lastPosition_;  // world position in the last frame, for the doppler velocity
};

}  // namespace engine
