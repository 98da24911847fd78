// The sound service of the frame: once per frame, after rendering, it places the listener,
// works out every playing source's gain and pitch (volume, mixer group chain, distance between
// minimum and maximum, doppler, spatial blend), hands them to the backend, and reads back which
// sources still play and where they are in their clips.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The sound of a run: the null backend when headless; otherwise the default device, or the
    // null backend with one warning when the machine has none, so the game runs on silently.
    static std::unique_ptr<AudioSystem> create(bool headless);

    // After the renderer.
    int systemOrder() const override { return 1000; }
    void onFrameEnd(Engine& engine) override;

    AudioBackend& backend() { return *backend_; }
    size_t sourceCount() const { return sources_.size(); }
    const glm::vec3& listenerPosition() const { return listener_.position; }

private:
    friend class AudioSource;

    struct Listener {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 velocity{0.0f};  // m/s
        ObjectRef object;
        bool warnedMissing = false;
    };
    struct Mix {
        VoiceParams params;
        float signedPitch = 1.0f;
    };

    void attach(AudioSource& source);
    void detach(AudioSource& source);
    void startVoice(AudioSource& source);
    void stopVoice(AudioSource& source);
    void updateListener(Engine& engine, float realSeconds);
    // `position`: the source's world position (its transform's, worked out once by the caller).
    Mix mixFor(const AudioSource& source, const glm::vec3& position, const glm::vec3& sourceVelocity) const;
    void startVoiceWith(AudioSource& source, const Mix& mix);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    Listener listener_;
    bool spatialSourcesSeen_ = false;
};

}  // namespace engine
