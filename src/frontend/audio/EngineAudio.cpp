/*
 * Turns a car's forward speed into the pitch and volume of its looping engine sounds. onStart
 * loads the settings if none were given and seeds the start points; the first onFrame with a
 * non-zero roll-off distance calls StartSound, which adds the loops. Each frame after that,
 * ComputeMix works out the mix from the car's speed, and onFrame applies it to the sources that
 * exist. StopSound removes the sources and clears the started flag, which puts the component back
 * before StartSound.
 */
#include "frontend/audio/EngineAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/CarSoundRouting.h"
#include "vehicles/VehicleBaseControl.h"

EngineAudio::Mix EngineAudio::ComputeMix(const EngineAndDriftSoundSettings& a, float forwardVelocity,
                                         float maxSpeedForward) {
    Mix mix;
    // Reversing sounds the same as driving forwards at that speed.
    const float speed = std::abs(forwardVelocity);
    // A maximum speed of zero or a non-finite value skips the division, and s keeps its initial
    // value.
    if (std::isfinite(speed) && std::isfinite(maxSpeedForward) && maxSpeedForward > 0.0f) {
        if (speed > kOverspeedFactor * maxSpeedForward) {
            mix.overspeed = true;
            // The same s as at exactly the maximum speed, so the pitch stops climbing with further
            // speed.
            mix.s = a.maxSpeedMultiplier;
        } else {
            mix.s = speed / maxSpeedForward * a.maxSpeedMultiplier;
        }
    }
    const float s = mix.s;
    const float p = std::min(a.lowPitchMax, a.lowPitchMin * (1.0f - s) + a.lowPitchMax * s);
    mix.lowPitch = p * a.pitchMultiplier;
    mix.highPitch = p * a.highPitchMultiplier * a.pitchMultiplier;
    // Equal hand-over limits would divide by zero; t = 0 then leaves the low loop at full volume
    // and the high one silent.
    const float t = a.lerpLow == a.lerpHigh ? 0.0f : std::clamp((s - a.lerpLow) / (a.lerpHigh - a.lerpLow), 0.0f, 1.0f);
    // The squared curves keep both loops louder in the middle of the hand-over than a straight
    // fade, which would give 0.5 each.
    mix.lowAccelVolume = 1.0f - t * t;
    mix.highAccelVolume = 1.0f - (1.0f - t) * (1.0f - t);
    mix.doppler = a.useDoppler ? a.dopplerLevel : 0.0f;
    return mix;
}

void EngineAudio::onStart() {
    if (!_audioSettings) _audioSettings = EngineAndDriftSoundSettings::Load();
    // Its own sequence, so the sound's start points never shift the race's seeded draws.
    randomState_ = engine().random().seed() ^ (serial() * 0x9E3779B97F4A7C15ULL);
}

engine::AudioSource* EngineAudio::AddLoop(const std::string& clipPath,
                                          const std::shared_ptr<engine::AudioMixerGroup>& group) {
    auto clip = CarSoundRouting::LoadClip(clipPath);
    if (!clip) return nullptr;
    const double length = clip->lengthSeconds();
    engine::AudioSource& source = CarSoundRouting::AddSource(object(), clip, 0.0f, true, kMinDistance,
                                                             _audioSettings->maxRolloffDistance, group);
    // The state moves on with each loop, so every loop gets its own seed and the loops do not all
    // start at the same relative point. A draw of 0.25 on a 4-second clip starts it at 1 second.
    engine::Random random(randomState_++);
    source.playFrom(random.nextDouble() * length);
    return &source;
}

void EngineAudio::StartSound() {
    const bool four = _audioSettings->engineSoundStyle == EngineAudioOptions::FourChannel;
    // Every clip first: a car missing one stays silent rather than playing half its engine.
    for (const std::string* path : {&_audioSettings->highAccelClip, &_audioSettings->lowAccelClip,
                                    &_audioSettings->lowDecelClip, &_audioSettings->highDecelClip}) {
        // The single-loop style needs only the high accelerating clip, so the other three may be
        // missing.
        if (!four && path != &_audioSettings->highAccelClip) continue;
        if (!CarSoundRouting::LoadClip(*path)) {
            // Marked as started although nothing plays; otherwise onFrame would try the clips
            // again every frame.
            m_StartedSound = true;
            return;
        }
    }
    const auto group = CarSoundRouting::FindGroup(CarSoundRouting::GroupNameFor(purpose));
    m_HighAccel = AddLoop(_audioSettings->highAccelClip, group);
    if (four) {
        m_LowAccel = AddLoop(_audioSettings->lowAccelClip, group);
        m_LowDecel = AddLoop(_audioSettings->lowDecelClip, group);
        m_HighDecel = AddLoop(_audioSettings->highDecelClip, group);
    }
    m_StartedSound = true;
}

void EngineAudio::onFrame() {
    if (!_audioSettings) return;
    if (!m_StartedSound) {
        // A roll-off distance of 0 keeps the engine sound from starting at all.
        if (_audioSettings->maxRolloffDistance != 0.0f) StartSound();
        if (!m_StartedSound) return;
    }
    const VehicleBaseControl* car = vehicleBaseControl.get();
    if (car == nullptr) return;
    const Mix mix = ComputeMix(*_audioSettings, car->physicsState.velocity_local.z, car->specsOriginal.maxSpeedForward);
    // Once per stretch of overspeed, not every frame: a speed cap that an opponent's supervisor
    // lowers under the car's speed would otherwise flood the log.
    if (mix.overspeed && !warnedOverspeed_) engine::Log::warning("maxVelocity is smaller than current velocity");
    // Falls back to false once the speed is in range again, so the next stretch of overspeed is
    // logged anew.
    warnedOverspeed_ = mix.overspeed;

    auto set = [&](engine::AudioSource* source, float pitch, float volume) {
        if (source == nullptr) return;
        source->setPitch(pitch);
        source->setVolume(volume);
        source->setDopplerLevel(mix.doppler);
    };
    // The decelerating loops follow the pitch but stay at volume 0; only the accelerating pair is
    // heard.
    if (_audioSettings->engineSoundStyle == EngineAudioOptions::FourChannel) {
        set(m_LowAccel.get(), mix.lowPitch, mix.lowAccelVolume);
        set(m_LowDecel.get(), mix.lowPitch, 0.0f);
        set(m_HighAccel.get(), mix.highPitch, mix.highAccelVolume);
        set(m_HighDecel.get(), mix.highPitch, 0.0f);
    } else {
        set(m_HighAccel.get(), mix.highPitch, 1.0f);
    }
}

void EngineAudio::StopSound() {
    // Takes every AudioSource on the object, so the references below must be reset along with it.
    for (engine::AudioSource* source : object().getComponents<engine::AudioSource>()) source->destroy();
    m_LowAccel.reset();
    m_LowDecel.reset();
    m_HighAccel.reset();
    m_HighDecel.reset();
    // A later onFrame sees the flag cleared and goes through StartSound again, with new start
    // points.
    m_StartedSound = false;
}
