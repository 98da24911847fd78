// A race car's skid loop: it plays silently from the start and swells by a fixed step per
// rendered frame while the car drifts, fading by the same step otherwise. Levitating cars have
// no tyres to squeal and never skid, whatever their physics state says.
#pragma once

#include <string>

#include "core/RaceParticipant.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "vehicles/VehicleBaseControl.h"


class DriftingAudioGenerator : public engine::Component {
public:
    static constexpr float kPitch = 0.8f;
    static constexpr float kMinDistance = 5.0f;  // metres

    float volumeIncreasingFactor = 0.1f;  // per frame
    float volumeDecreasingFactor = 0.1f;  // per frame
    float maxRolloffDistance = 500.0f;    // metres
    std::string driftingClip = "Audio/Effects/CarSounds/Skid";
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::NONE;

    engine::AudioSource* Source() const { return _audioSource.get(); }

    void onStart() override;
    void onFrame() override;

private:
    engine::ComponentRef<engine::AudioSource> _audioSource;
};
