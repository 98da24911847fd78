// Wind noise that grows with a car's speed, heard as the player's own sound without 3D
// placement. Nothing in the game adds it; a scene or template that does sets the clip and the car.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneObject.h"
#include "vehicles/VehicleBaseControl.h"


class WindAudioGenerator : public engine::Component {
public:
    float maxVolume = 1.0f;
    std::shared_ptr<const engine::AudioClip> windClip;
    engine::ComponentRef<VehicleBaseControl> vehicleBaseControl;

    // maxVolume x (1 above 1.2 x top speed, else speed / (top speed + 30)).
    static float VolumeFor(float maxVolume, float speed, float maxSpeedForward);

    engine::AudioSource* Source() const { return _audioSource.get(); }

    void onStart() override;
    void onFrame() override;

private:
    engine::ComponentRef<engine::AudioSource> _audioSource;
};
