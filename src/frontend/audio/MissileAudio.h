// A rocket's sounds, on its child object "MissileAudio": the flight clip from the moment the
// rocket starts, and on its explosion the explosion clip, fading out. Both sources go to the
// mixer's car sounds, so pause and the tutorial quieten rockets with the cars.
//
// The rocket template either puts two sources on the object (the flight's first, then the
// explosion's; their clips serve unless the component names others), or calls AddTo, which builds
// the child with the game's rocket clips. Sources or clips left out are made with the game's.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"


class MissileAudio : public engine::Component {
public:
    static constexpr const char* kChildName = "MissileAudio";
    static constexpr const char* kTypeName = "MissileAudio";
    static constexpr const char* kFlyingClipPath = "Audio/Effects/Rocket/RocketFlight";
    static constexpr const char* kExplosionClipPath = "Audio/Effects/Rocket/Explosion";

    // The child "MissileAudio" under the rocket with both sources and clips; returns its component.
    static MissileAudio& AddTo(engine::SceneObject& rocket);
    // Lets template files name the component: {"type": "MissileAudio"}, optionally with
    // "flyingClip", "explosionClip" (resource paths) and "fadeOutFactor".
    static void registerMissileAudioComponent();

    engine::ComponentRef<engine::AudioSource> _missileFlyingAudioSource;
    engine::ComponentRef<engine::AudioSource> _missileExplosionAudioSource;
    std::shared_ptr<const engine::AudioClip> _missileFlyingClip;
    std::shared_ptr<const engine::AudioClip> _explosionClip;
    float fadeOutFactor = 0.1f;  // volume per second of game time

    // Stops the flight sound and plays the explosion, which then fades to silence.
    void PlayExplosionSound();
    bool IsFading() const { return fade_.valid() && isTaskRunning(fade_); }

    void onStart() override;

private:
    void MakeMissingSources();
    engine::Task FadeOutExplosion();

    engine::TaskHandle fade_;
};
