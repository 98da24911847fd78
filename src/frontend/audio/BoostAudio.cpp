/*
 * Plays a looping boost sound for as long as the car's participant has the speed boost acting on
 * it. onStart creates the source and starts a task that waits for the car to be linked to a
 * participant; until that task stores the participant, onFrame does nothing. From then on onFrame
 * compares the boost state with the source each frame.
 */
#include "frontend/audio/BoostAudio.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "frontend/audio/CarSoundRouting.h"
#include "vehicles/ItemConsequence.h"
#include "vehicles/VehicleBaseControl.h"

void BoostAudio::onStart() {
    auto clip = CarSoundRouting::LoadClip(_boostAudioClip);
    // Without a clip the source reference stays empty, and every later use tests for that.
    if (clip) {
        engine::AudioSource& source =
            CarSoundRouting::AddSource(object(), std::move(clip), kVolume, true, 1.0f, 500.0f,
                                       CarSoundRouting::FindGroup(CarSoundRouting::GroupNameFor(purpose)));
        source.setPitch(kPitch);
        _boostAudioSource = &source;
    }
    startTask(WaitForParticipant());
}

engine::Task BoostAudio::WaitForParticipant() {
    co_await engine::waitUntil([this] {
        const VehicleBaseControl* car = vehicleBaseControl.get();
        return car != nullptr && car->raceParticipant != nullptr;
    });
    raceParticipant = vehicleBaseControl.get()->raceParticipant;
}

void BoostAudio::onFrame() {
    engine::AudioSource* source = _boostAudioSource.get();
    if (source == nullptr || raceParticipant == nullptr) return;
    // The participant may have been unlinked from the car as the race goes.
    const VehicleBaseControl* car = vehicleBaseControl.get();
    // The stored pointer is followed only while the car still holds the same participant.
    if (car == nullptr || car->raceParticipant != raceParticipant) return;
    const bool boosting = raceParticipant->currentItemConsequenceOnMe == ItemConsequence::BOOST_SPEED;
    // Acts only on a change: calling play on every boosted frame could restart the loop over and
    // over.
    if (boosting && !source->isPlaying())
        source->play();
    else if (!boosting && source->isPlaying())
        source->stop();
}

void BoostAudio::StartBoostSound() {
    if (engine::AudioSource* source = _boostAudioSource.get()) source->play();
}

void BoostAudio::StopBoostSound() {
    if (engine::AudioSource* source = _boostAudioSource.get()) source->stop();
}
