// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (a reversed clip
// is a clip of its own). Distance, doppler and mixer levels come in already applied, so OpenAL
// runs with no distance model and no doppler of its own and only mixes and pans.
// The backend makes its context current when it opens and expects to be the only one in use.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenAlBackend : public AudioBackend {
public:
    // The machine's default output device; null with the reason in `error` when there is none.
    static std::unique_ptr<OpenAlBackend> openDefaultDevice(std::string* error = nullptr);
    // A device that plays into memory instead of a sound card (ALC_SOFT_loopback), rendering
    // stereo float frames at `sampleRate` (Hz) on request; for tests and offline rendering.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, std::string* error = nullptr);
    ~OpenAlBackend() override;

    const char* name() const override { return "OpenAL"; }
    std::string deviceName() const;

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void start(VoiceId voice, std::shared_ptr<const AudioClip> buffer, double offsetSeconds,
               const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    bool isPlaying(VoiceId voice) const override;
    double bufferTime(VoiceId voice) const override;
    void update(double realSeconds) override;

    // Loopback devices only: mixes `frames` stereo frames (left, right interleaved) into `out`.
    // Does nothing on a device that plays to a sound card.
    void renderLoopback(float* out, int frames);

    struct Impl;
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
