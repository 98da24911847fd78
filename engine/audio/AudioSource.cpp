/*
 * Keeps one source's settings and playing position, and tells the AudioSystem when its voice must
 * start or stop. Every start goes through playFrom, which checks the clip and the enabled state,
 * then attaches to the system if that has not happened yet. Changing the clip, disabling and
 * destroying all go through stop. The setters here ignore NaN.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
constexpr float kMaxDopplerLevel = 5.0f;
}

AudioSource::~AudioSource() { detachFromSystem(); }

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves it playing; a different one stops the source and drops
    // any position set for the old clip.
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    if (!std::isnan(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

// Negative values are kept, since they mean playing backwards.
void AudioSource::setPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = pitch;
}

void AudioSource::setSpatialBlend(float blend) {
    if (!std::isnan(blend)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::setMinDistance(float metres) {
    if (std::isnan(metres)) return;
    minDistance_ = std::max(0.0f, metres);
    // Raising the minimum pushes the maximum up with it, so the range never inverts.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::setMaxDistance(float metres) {
    if (!std::isnan(metres)) maxDistance_ = std::max(minDistance_, metres);
}

void AudioSource::setDopplerLevel(float level) {
    if (!std::isnan(level)) dopplerLevel_ = std::clamp(level, 0.0f, kMaxDopplerLevel);
}

// In a 2 s clip, 5 becomes 1 and -0.5 becomes 1.5 when looping; otherwise they clamp to 2 and 0.
double AudioSource::normalisedOffset(double clipSeconds) const {
    const double length = clip_ ? clip_->lengthSeconds() : 0.0;
    if (!std::isfinite(clipSeconds) || length <= 0.0) return 0.0;
    if (!loop_) return std::clamp(clipSeconds, 0.0, length);
    double t = std::fmod(clipSeconds, length);
    if (t < 0.0) t += length;
    return t;
}

void AudioSource::play() {
    // A time set while stopped applies to the next successful start only.
    if (pendingTime_) {
        playFrom(*pendingTime_);
        return;
    }
    // Backwards playback starts from the end; for a looping source that wraps to 0, the same point
    // of the loop.
    playFrom(pitch_ < 0.0f && clip_ ? clip_->lengthSeconds() : 0.0);
}

void AudioSource::playFrom(double clipSeconds) {
    if (!clip_) {
        Log::warning("audio source on \"{}\" has no clip to play", object().name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::warning("audio source on \"{}\" cannot play while disabled or inactive", object().name());
        return;
    }
    // Cleared only after the checks, so a refused start keeps the requested time.
    pendingTime_.reset();
    playing_ = true;
    time_ = normalisedOffset(clipSeconds);
    lastPosition_.reset();
    if (attachToSystem()) system_->startVoice(*this);
}

void AudioSource::stop() {
    const bool wasPlaying = playing_;
    playing_ = false;
    time_ = 0.0;
    pendingTime_.reset();
    audibleGain_ = 0.0f;
    effectivePitch_ = 0.0f;
    if (wasPlaying && system_) system_->stopVoice(*this);
}

void AudioSource::setTime(double clipSeconds) {
    if (!std::isfinite(clipSeconds)) return;
    if (!playing_) {
        pendingTime_ = clipSeconds;
        return;
    }
    time_ = normalisedOffset(clipSeconds);
    if (system_) system_->startVoice(*this);
}

double AudioSource::time() const {
    if (playing_) return time_;
    // Normalised on reading, because the clip length and loop setting may change before play.
    return pendingTime_ ? normalisedOffset(*pendingTime_) : 0.0;
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    stop();
    detachFromSystem();
}

bool AudioSource::attachToSystem() {
    if (system_) return true;
    AudioSystem* system = engine().findSystem<AudioSystem>();
    if (!system) return false;
    system->attach(*this);
    return true;
}

void AudioSource::detachFromSystem() {
    if (system_) system_->detach(*this);
}

}  // namespace engine
