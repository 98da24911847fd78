// The sound output behind AudioSystem: voices that play a clip buffer at a gain, a pitch and a
// pan direction. Everything the game hears differently per source (mixer levels, distance,
// doppler, playing backwards) is worked out before it reaches a backend, so the OpenAL and the
// null backend are told exactly the same numbers.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = uint32_t;  // 0 is never a voice

struct VoiceParams {
    float gain = 1.0f;   // linear, after mixer, volume and distance
    float pitch = 1.0f;  // playback rate factor, >= 0; 0 holds the voice where it is
    bool loop = false;
    // Direction of the source in the listener's frame (x right, y up, z forward); zero plays it
    // centred, as a 2D sound.
    glm::vec3 pan{0.0f};
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    // Plays `buffer` from `offsetSeconds` into it (clamped to the buffer), replacing whatever
    // the voice played before. The voice keeps the buffer alive while it holds it.
    virtual void start(VoiceId voice, std::shared_ptr<const AudioClip> buffer, double offsetSeconds,
                       const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;

    virtual bool isPlaying(VoiceId voice) const = 0;
    // Seconds into the buffer now playing; 0 when stopped.
    virtual double bufferTime(VoiceId voice) const = 0;

    // Once per frame after the parameters are set, with the frame's real (unscaled) seconds.
    virtual void update(double realSeconds) = 0;
};

}  // namespace engine
