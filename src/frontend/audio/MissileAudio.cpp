/*
 * Gives a rocket its flight and explosion sounds through two audio sources. Sources and clips
 * already set are kept; gaps are filled from the sources on the object, then with the game's
 * rocket clips and mixer group. AddTo fills them at once, a templated component in onStart, which
 * also starts the flight clip. PlayExplosionSound swaps flight for explosion and leaves the fading
 * to a per-frame task.
 */
#include "frontend/audio/MissileAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/CarSoundRouting.h"

namespace {

constexpr float kMinDistance = 5.0f;    // metres
constexpr float kMaxDistance = 500.0f;  // metres

}  // namespace

MissileAudio& MissileAudio::AddTo(engine::SceneObject& rocket) {
    engine::SceneObject& child = rocket.engine().createObject(kChildName, &rocket);
    auto& audio = child.addComponent<MissileAudio>();
    audio.MakeMissingSources();
    return audio;
}

void MissileAudio::registerMissileAudioComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag& properties) {
        auto audio = std::make_unique<MissileAudio>();
        // A clip the template does not name stays null here, so that MakeMissingSources can still
        // take the one on an existing source before it falls back to the game's.
        if (properties.has("flyingClip"))
            audio->_missileFlyingClip = CarSoundRouting::LoadClip(properties.getString("flyingClip", kFlyingClipPath));
        if (properties.has("explosionClip"))
            audio->_explosionClip = CarSoundRouting::LoadClip(properties.getString("explosionClip", kExplosionClipPath));
        audio->fadeOutFactor = properties.getFloat("fadeOutFactor", 0.1f);
        return audio;
    });
}

// Fills only what is unset, so the call from onStart after the one in AddTo adds no second pair of
// sources.
void MissileAudio::MakeMissingSources() {
    // Sources the template put on this object serve first: the flight's, then the explosion's.
    const auto existing = object().getComponents<engine::AudioSource>();
    if (!_missileFlyingAudioSource && !existing.empty()) _missileFlyingAudioSource = existing[0];
    // The comparison keeps one source from serving as both: if the flight already uses the
    // object's second source, the explosion gets a new one.
    if (!_missileExplosionAudioSource && existing.size() > 1 && existing[1] != _missileFlyingAudioSource.get())
        _missileExplosionAudioSource = existing[1];
    if (engine::AudioSource* flight = _missileFlyingAudioSource.get(); flight && !_missileFlyingClip)
        _missileFlyingClip = flight->clip();
    if (engine::AudioSource* explosion = _missileExplosionAudioSource.get(); explosion && !_explosionClip)
        _explosionClip = explosion->clip();
    if (!_missileFlyingClip) _missileFlyingClip = CarSoundRouting::LoadClip(kFlyingClipPath);
    if (!_explosionClip) _explosionClip = CarSoundRouting::LoadClip(kExplosionClipPath);

    if (_missileFlyingAudioSource && _missileExplosionAudioSource) return;
    auto group = CarSoundRouting::FindGroup(CarSoundRouting::kRocketGroup);
    if (!_missileFlyingAudioSource)
        _missileFlyingAudioSource =
            &CarSoundRouting::AddSource(object(), nullptr, 1.0f, true, kMinDistance, kMaxDistance, group);
    if (!_missileExplosionAudioSource)
        _missileExplosionAudioSource =
            &CarSoundRouting::AddSource(object(), nullptr, 1.0f, false, kMinDistance, kMaxDistance, group);
}

void MissileAudio::onStart() {
    MakeMissingSources();
    engine::AudioSource* flight = _missileFlyingAudioSource.get();
    if (flight != nullptr && _missileFlyingClip) {
        flight->setClip(_missileFlyingClip);
        flight->play();
    }
}

void MissileAudio::PlayExplosionSound() {
    if (engine::AudioSource* flight = _missileFlyingAudioSource.get()) flight->stop();
    engine::AudioSource* explosion = _missileExplosionAudioSource.get();
    if (explosion == nullptr || !_explosionClip) return;
    explosion->setClip(_explosionClip);
    explosion->play();
    // Ends a fade still under way; two tasks would lower the same volume at twice the rate.
    stopTask(fade_);
    fade_ = startTask(FadeOutExplosion());
}

engine::Task MissileAudio::FadeOutExplosion() {
    for (;;) {
        co_await engine::nextFrame();
        engine::AudioSource* explosion = _missileExplosionAudioSource.get();
        if (explosion == nullptr || explosion->volume() <= 0.0f) co_return;
        // Scaled by frame time: from volume 1 at 0.1 per second the fade takes ten seconds at any
        // frame rate. The clamp lands on exactly 0, which ends the loop.
        explosion->setVolume(std::max(0.0f, explosion->volume() - fadeOutFactor * engine().time().deltaTime()));
    }
}
