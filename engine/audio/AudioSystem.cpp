/*
 * Turns the state of the playing sources into backend voices once per frame and reads the result
 * back. onFrameEnd places the listener first, since mixFor measures distance, doppler and pan
 * against it; then it sends each playing source's parameters, lets the backend advance, and
 * collects times and ended sounds. Starting a voice uses the same mixFor, so a sound begins under
 * the rules it will be updated by. A voice id of 0 means the source has no voice.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SpatialAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// From half 3D on, a source is panned toward its direction; below that it plays centred.
constexpr float kPanBlend = 0.5f;
}  // namespace

// A null backend becomes the silent one, so the code below can use backend_ without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
}

// Sources can outlive the system, so each loses its voice and its back pointer here. The voices
// can still be destroyed because backend_ goes only after this body has run.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) {
        if (s->voice_) backend_->destroyVoice(s->voice_);
        s->voice_ = 0;
        s->system_ = nullptr;
    }
}

std::unique_ptr<AudioSystem> AudioSystem::create(bool headless) {
    if (headless) return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
    std::string error;
    if (auto device = OpenAlBackend::openDefaultDevice(&error)) {
        Log::info("sound: playing on \"{}\"", device->deviceName());
        return std::make_unique<AudioSystem>(std::move(device));
    }
    Log::warning("sound: {}; the game runs silent", error);
    return std::make_unique<AudioSystem>(std::make_unique<NullAudioBackend>());
}

// Keeps a plain pointer, so the source must detach before it dies. No voice is made here; the
// first start asks for one.
void AudioSystem::attach(AudioSource& source) {
    source.system_ = this;
    sources_.push_back(&source);
}

// Erasing shifts sources_, so this must not run from inside onFrameEnd's loops over it.
void AudioSystem::detach(AudioSource& source) {
    if (source.voice_) backend_->destroyVoice(source.voice_);
    source.voice_ = 0;
    source.system_ = nullptr;
    std::erase(sources_, &source);
}

AudioSystem::Mix AudioSystem::mixFor(const AudioSource& s, const glm::vec3& position,
                                     const glm::vec3& sourceVelocity) const {
    float gain = s.volume_;
    float pitch = s.pitch_;
    if (s.outputGroup_) {
        gain *= s.outputGroup_->effectiveGain();
        pitch *= s.outputGroup_->effectivePitch();
    }
    Mix mix;
    mix.params.loop = s.loop_;
    const float blend = s.spatialBlend_;
    if (blend > 0.0f) {
        const float distance = glm::length(position - listener_.position);
        const float attenuation = distanceAttenuation(s.rolloff_, distance, s.minDistance_, s.maxDistance_);
        // Blends between no attenuation and full attenuation: an attenuation of 0.25 at blend 0.5
        // gives 1 - 0.75 * 0.5 = 0.625. The doppler factor is blended the same way.
        gain *= 1.0f + (attenuation - 1.0f) * blend;
        const float doppler =
            dopplerFactor(position, sourceVelocity, listener_.position, listener_.velocity, s.dopplerLevel_);
        pitch *= 1.0f + (doppler - 1.0f) * blend;
        if (blend >= kPanBlend) mix.params.pan = listenerSpaceDirection(position, listener_.position, listener_.rotation);
    }
    mix.params.gain = gain;
    // The backend gets only the speed; the sign chooses between the clip and its reversed copy in
    // startVoiceWith.
    mix.params.pitch = std::fabs(pitch);
    mix.signedPitch = pitch;
    return mix;
}

// Needs a clip, and starts from time_. Gain and pitch are recorded before the voice check, so a
// source that got no voice still reports them; its next start asks for a voice again.
void AudioSystem::startVoiceWith(AudioSource& s, const Mix& mix) {
    if (!s.voice_) s.voice_ = backend_->createVoice();
    s.audibleGain_ = mix.params.gain;
    s.effectivePitch_ = mix.signedPitch;
    if (!s.voice_) return;
    // A pitch of exactly 0 keeps the direction the voice had.
    const bool backwards = mix.signedPitch < 0.0f || (mix.signedPitch == 0.0f && s.pitch_ < 0.0f);
    const double length = s.clip_->lengthSeconds();
    // The reversed copy begins at the clip's end: for a 10 s clip at time 3, backwards play starts
    // 7 s into the copy.
    const double offset = backwards ? length - s.time_ : s.time_;
    backend_->start(s.voice_, backwards ? s.clip_->reversed() : s.clip_, offset, mix.params);
    s.voiceBackwards_ = backwards;
}

// No earlier position is used at a start, so the source counts as standing still until the next
// onFrameEnd. A 2D source skips the transform, as mixFor ignores the position at blend 0.
void AudioSystem::startVoice(AudioSource& s) {
    const glm::vec3 position = s.spatialBlend_ > 0.0f ? s.transform().position() : glm::vec3(0.0f);
    startVoiceWith(s, mixFor(s, position, glm::vec3(0.0f)));
}

// The voice is kept for the next start; detach or the destructor gives it up.
void AudioSystem::stopVoice(AudioSource& s) {
    if (s.voice_) backend_->stop(s.voice_);
}

void AudioSystem::updateListener(Engine& engine, float realSeconds) {
    AudioListener* listener = engine.findComponent<AudioListener>();
    if (!listener) {
        listener_.object = {};
        listener_.position = glm::vec3(0.0f);
        listener_.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        listener_.velocity = glm::vec3(0.0f);
        // The flag is set later in onFrameEnd, so the warning comes a frame after the first 3D
        // source is mixed, and only once.
        if (spatialSourcesSeen_ && !listener_.warnedMissing) {
            Log::warning("sound: no audio listener in the scene; 3D sounds are heard from the world origin");
            listener_.warnedMissing = true;
        }
        return;
    }
    const glm::vec3 position = listener->transform().position();
    const bool sameObject = listener_.object == listener->object().ref();
    // A change of listener object gives velocity 0, otherwise the jump between the two objects
    // would be heard as doppler. A move of 0.5 m in 0.02 s gives 25 m/s.
    listener_.velocity =
        sameObject && realSeconds > 0.0f ? (position - listener_.position) / realSeconds : glm::vec3(0.0f);
    listener_.position = position;
    listener_.rotation = listener->transform().rotation();
    listener_.object = listener->object().ref();
}

void AudioSystem::onFrameEnd(Engine& engine) {
    const float dt = engine.time().unscaledDeltaTime;
    updateListener(engine, dt);

    for (AudioSource* s : sources_) {
        if (!s->playing_ || !s->voice_) continue;
        if (s->spatialBlend_ > 0.0f) spatialSourcesSeen_ = true;
        const glm::vec3 position = s->transform().position();
        const glm::vec3 velocity =
            s->lastPosition_ && dt > 0.0f ? (position - *s->lastPosition_) / dt : glm::vec3(0.0f);
        s->lastPosition_ = position;
        const Mix mix = mixFor(*s, position, velocity);
        // A pitch of 0 has no sign, so the voice keeps its present direction and is not restarted.
        const bool backwards = mix.signedPitch < 0.0f || (mix.signedPitch == 0.0f && s->voiceBackwards_);
        if (backwards != s->voiceBackwards_) {
            // The pitch changed sign: carry on from the same place in the clip on the other buffer.
            startVoiceWith(*s, mix);
            continue;
        }
        backend_->setParams(s->voice_, mix.params);
        s->audibleGain_ = mix.params.gain;
        s->effectivePitch_ = mix.signedPitch;
    }

    // Runs between the two loops, so a sound that ends in this step is seen as ended in the same
    // frame.
    backend_->update(dt);

    for (AudioSource* s : sources_) {
        if (!s->playing_ || !s->voice_) continue;
        if (!backend_->isPlaying(s->voice_)) {
            s->playing_ = false;
            s->time_ = 0.0;
            s->audibleGain_ = 0.0f;
            s->effectivePitch_ = 0.0f;
            continue;
        }
        const double bufferTime = backend_->bufferTime(s->voice_);
        // Turns a position in the reversed copy back into clip time: 7.5 s into the copy of a 10 s
        // clip is 2.5.
        s->time_ = s->voiceBackwards_ ? s->clip_->lengthSeconds() - bufferTime : bufferTime;
    }
}

}  // namespace engine
