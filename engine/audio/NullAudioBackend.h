// The headless sound output: plays nothing but keeps every voice's state and advances its
// position by real frame time times pitch, so headless runs and tests see sounds start, loop,
// end and report their time exactly as they would with a device.
#pragma once

#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> buffer;
        double positionFrames = 0.0;
        VoiceParams params;
        bool playing = false;
    };

    const char* name() const override { return "null"; }
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void start(VoiceId voice, std::shared_ptr<const AudioClip> buffer, double offsetSeconds,
               const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    bool isPlaying(VoiceId voice) const override;
    double bufferTime(VoiceId voice) const override;
    void update(double realSeconds) override;

    // For tests: the voice's state, null for an unknown id.
    const Voice* voice(VoiceId voice) const;
    size_t voiceCount() const { return voices_.size(); }

private:
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace engine
