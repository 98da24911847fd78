// The rocket's sounds on its child "MissileAudio": the flight loop from the start, and on the
// explosion the flight stopped, the explosion played and faded out by fadeOutFactor per second.
// The template gives the object two AudioSources, the flight's first and the explosion's second.
// Template type "MissileAudio" (no properties).
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class MissileAudio : public engine::Component {
public:
    static constexpr const char* kTypeName = "MissileAudio";
    static void registerMissileAudioComponent();

    engine::ComponentRef<engine::AudioSource> _missileFlyingAudioSource;
    engine::ComponentRef<engine::AudioSource> _missileExplosionAudioSource;
    std::shared_ptr<const engine::AudioClip> _missileFlyingClip;
    std::shared_ptr<const engine::AudioClip> _explosionClip;
    float fadeOutFactor = 0.1f;  // volume per second

    void onStart() override;
    void onFrame() override;
    void PlayExplosionSound();
    bool IsFading() const { return fading_; }

private:
    bool fading_ = false;
};
