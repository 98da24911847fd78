// A race car's engine sound: looping engine clips whose pitch follows the car's forward speed
// and, in the four-channel style, a hand-over from the low to the high loop as the car speeds up.
// The sources start in the first frame, each at a random point of its clip so that a field of
// cars does not drone in unison.
#pragma once

#include <memory>

#include "core/RaceParticipant.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "frontend/audio/EngineAndDriftSoundSettings.h"
#include "vehicles/VehicleBaseControl.h"


class EngineAudio : public engine::Component {
public:
    using EngineAudioOptions = EngineAndDriftSoundSettings::EngineAudioOptions;

    static constexpr float kMinDistance = 5.0f;  // metres
    // Faster than this times the top speed, the speed is taken as the top speed.
    static constexpr float kOverspeedFactor = 1.2f;

    // What one frame of the engine sound plays.
    struct Mix {
        float s = 0.0f;  // normalised speed
        float lowPitch = 1.0f, highPitch = 1.0f;
        float lowAccelVolume = 0.0f, highAccelVolume = 0.0f;  // the deceleration loops stay silent
        float doppler = 0.0f;
        bool overspeed = false;
    };
    // s = |forward velocity| / maxSpeedForward x maxSpeedMultiplier, the top speed's value when
    // faster than 1.2 x maxSpeedForward; a top speed or velocity of 0 or not finite gives s = 0,
    // so the pitch stays finite whatever an opponent's speed cap writes.
    static Mix ComputeMix(const EngineAndDriftSoundSettings& settings, float forwardVelocity, float maxSpeedForward);

    std::shared_ptr<const EngineAndDriftSoundSettings> _audioSettings;  // the asset's when unset at start
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::NONE;

    engine::ComponentRef<engine::AudioSource> m_LowAccel, m_LowDecel, m_HighAccel, m_HighDecel;
    bool m_StartedSound = false;

    // Destroys every sound source of the car's object (skid and boost too); the engine sound
    // starts again in the next frame.
    void StopSound();

    void onStart() override;
    void onFrame() override;

private:
    void StartSound();
    engine::AudioSource* AddLoop(const std::string& clipPath, const std::shared_ptr<engine::AudioMixerGroup>& group);

    bool warnedOverspeed_ = false;
    uint64_t randomState_ = 0;
};
