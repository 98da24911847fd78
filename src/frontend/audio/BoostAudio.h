// A race car's boost loop: the boost clip played backwards at three times its speed while a
// boost acts on the car's participant, stopped as soon as it does not. It reacts only once the
// car has been linked to its participant.
#pragma once

#include <string>

#include "core/RaceParticipant.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "vehicles/VehicleBaseControl.h"


class BoostAudio : public engine::Component {
public:
    static constexpr float kPitch = -3.0f;
    static constexpr float kVolume = 0.6f;

    std::string _boostAudioClip = "Audio/Effects/Boost/Boost";
    RaceParticipant::Purpose purpose = RaceParticipant::Purpose::NONE;
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;
    RaceParticipant* raceParticipant = nullptr;  // found once the car has one

    void StartBoostSound();
    void StopBoostSound();
    engine::AudioSource* Source() const { return _boostAudioSource.get(); }

    void onStart() override;
    void onFrame() override;

private:
    engine::Task WaitForParticipant();

    engine::ComponentRef<engine::AudioSource> _boostAudioSource;
};
