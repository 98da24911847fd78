/*
 * Plays the flight sound from the start and swaps it for an explosion that fades out. onStart
 * tells the two sources apart by their order on the object, and PlayExplosionSound sets the flag
 * that lets onFrame lower the volume until it reaches zero.
 */
#include "vehicles/MissileAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void MissileAudio::registerMissileAudioComponent() {
    engine::ComponentRegistry::add(kTypeName, [](engine::PropertyBag&) { return std::make_unique<MissileAudio>(); });
}

void MissileAudio::onStart() {
    const auto sources = object().getComponents<engine::AudioSource>();
    if (!sources.empty()) _missileFlyingAudioSource = sources[0];
    if (sources.size() > 1) _missileExplosionAudioSource = sources[1];
    if (engine::AudioSource* flight = _missileFlyingAudioSource.get()) {
        _missileFlyingClip = flight->clip();
        if (_missileFlyingClip) flight->play();
    }
    if (engine::AudioSource* blast = _missileExplosionAudioSource.get()) _explosionClip = blast->clip();
}

void MissileAudio::onFrame() {
    if (!fading_) return;
    engine::AudioSource* blast = _missileExplosionAudioSource.get();
    if (blast == nullptr) return;
    // At the default 0.1 per second, a blast starting at volume 1 fades for about ten seconds.
    blast->setVolume(blast->volume() - fadeOutFactor * engine().time().deltaTime());
    if (blast->volume() <= 0.0f) fading_ = false;
}

void MissileAudio::PlayExplosionSound() {
    if (engine::AudioSource* flight = _missileFlyingAudioSource.get()) flight->stop();
    engine::AudioSource* blast = _missileExplosionAudioSource.get();
    // Without a source or clip the flight sound has still been stopped, but no fade begins.
    if (blast == nullptr || !_explosionClip) return;
    blast->play();
    fading_ = true;
}
