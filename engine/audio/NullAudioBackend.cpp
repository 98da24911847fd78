/*
 * Simulates voices by moving a frame position through each playing buffer. start sets buffer and
 * playing flag together, and stop or the end of a one-shot clears both, so update and bufferTime
 * need to check only the flag before using the buffer. Unknown ids are ignored or answered with
 * false, 0 or null.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Ids count up from 1, leaving 0 free as AudioSystem's mark for no voice.
VoiceId NullAudioBackend::createVoice() {
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::destroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::start(VoiceId voice, std::shared_ptr<const AudioClip> buffer, double offsetSeconds,
                             const VoiceParams& params) {
    auto it = voices_.find(voice);
    // A null buffer leaves the voice as it was, even if it is playing.
    if (it == voices_.end() || !buffer) return;
    Voice& v = it->second;
    const double frames = static_cast<double>(buffer->frameCount());
    const double offset = std::isfinite(offsetSeconds) ? offsetSeconds * buffer->sampleRate() : 0.0;
    // An offset of 0.5 s at 48000 Hz is frame 24000. A start at the very end is accepted, and the
    // next update ends or wraps it.
    v.positionFrames = std::clamp(offset, 0.0, frames);
    v.buffer = std::move(buffer);
    v.params = params;
    v.playing = true;
}

void NullAudioBackend::stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.playing = false;
    it->second.positionFrames = 0.0;
    it->second.buffer.reset();
}

void NullAudioBackend::setParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

double NullAudioBackend::bufferTime(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.playing) return 0.0;
    return it->second.positionFrames / it->second.buffer->sampleRate();
}

void NullAudioBackend::update(double realSeconds) {
    if (!(realSeconds > 0.0)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        const double frames = static_cast<double>(v.buffer->frameCount());
        // A step of 0.02 s at 44100 Hz and pitch 1.5 moves 1323 frames; pitch 0 holds the
        // position.
        v.positionFrames += realSeconds * v.buffer->sampleRate() * std::max(0.0f, v.params.pitch);
        if (v.positionFrames < frames) continue;
        if (v.params.loop) {
            // Keeps the overshoot so loops stay in time: frame 2300 of a 1000-frame clip becomes
            // 300.
            v.positionFrames = std::fmod(v.positionFrames, frames);
        } else {
            // A one-shot that ran out stops and lets go of its buffer, as a device voice does.
            v.playing = false;
            v.positionFrames = 0.0;
            v.buffer.reset();
        }
    }
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

}  // namespace engine
