/*
 * Keeps a skid loop running all the time and makes it heard by moving only its volume, which
 * onFrame raises or lowers by one step depending on whether the car drifts.
 */
#include "frontend/audio/DriftingAudioGenerator.h"

#include <algorithm>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "frontend/audio/CarSoundRouting.h"
#include "vehicles/VehicleBaseControl.h"

void DriftingAudioGenerator::onStart() {
    auto clip = CarSoundRouting::LoadClip(driftingClip);
    if (!clip) return;  // this car skids silently
    engine::AudioSource& source =
        CarSoundRouting::AddSource(object(), std::move(clip), 0.0f, true, kMinDistance, maxRolloffDistance,
                                   CarSoundRouting::FindGroup(CarSoundRouting::GroupNameFor(purpose)));
    source.setPitch(kPitch);
    // Started at volume 0, so onFrame never has to start or stop the loop.
    source.play();
    _audioSource = &source;
}

void DriftingAudioGenerator::onFrame() {
    engine::AudioSource* source = _audioSource.get();
    const VehicleBaseControl* car = vehicleBaseControl.get();
    if (source == nullptr || car == nullptr) return;
    const bool skidding = car->physicsState.drifting && !car->specsOriginal.levitating;
    // With the default step of 0.1, silence to full volume takes about ten frames, so the fade's
    // duration depends on the frame rate. The clamps keep the volume within 0 to 1.
    if (skidding)
        source->setVolume(std::min(1.0f, source->volume() + volumeIncreasingFactor));
    else
        source->setVolume(std::max(0.0f, source->volume() - volumeDecreasingFactor));
}
