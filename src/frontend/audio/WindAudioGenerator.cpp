/*
 * Plays one looping wind clip on a source of its own and resets its volume each frame from the
 * car's speed. The volume rule is a static function that needs no car or source.
 */
#include "frontend/audio/WindAudioGenerator.h"

#include <cmath>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "frontend/audio/CarSoundRouting.h"
#include "vehicles/VehicleBaseControl.h"

float WindAudioGenerator::VolumeFor(float maxVolume, float speed, float maxSpeedForward) {
    if (!std::isfinite(speed) || !std::isfinite(maxSpeedForward)) return 0.0f;
    // With a top speed of 70, a speed of 50 gives 50 / 100, half of maxVolume; 84 gives 0.84 of
    // it, and anything faster jumps to all of it.
    if (speed > 1.2f * maxSpeedForward) return maxVolume;
    // Top speeds near -30 would divide by almost nothing; no car is tuned like that.
    const float denominator = maxSpeedForward + 30.0f;
    return denominator > 0.0f ? maxVolume * speed / denominator : 0.0f;
}

void WindAudioGenerator::onStart() {
    auto& source = object().addComponent<engine::AudioSource>();
    source.setClip(windClip);
    source.setLoop(true);
    // Silent until the first frame with a car and its body sets the volume.
    source.setVolume(0.0f);
    source.setOutputGroup(CarSoundRouting::FindGroup(CarSoundRouting::kPlayerGroup));
    if (windClip) source.play();
    _audioSource = &source;
}

void WindAudioGenerator::onFrame() {
    engine::AudioSource* source = _audioSource.get();
    const VehicleBaseControl* car = vehicleBaseControl.get();
    if (source == nullptr || car == nullptr || car->rigidbody == nullptr) return;
    source->setVolume(VolumeFor(maxVolume, glm::length(car->rigidbody->velocity()), car->specsOriginal.maxSpeedForward));
}
