// Makes the sound components available to template files:
//   {"type": "AudioSource", "clip": "Audio/Effects/Rocket/RocketFlight", "volume": 1, "pitch": 1,
//    "loop": false, "playOnAwake": false, "spatialBlend": 1, "minDistance": 5, "maxDistance": 500,
//    "rolloff": "Logarithmic" | "Linear", "dopplerLevel": 0,
//    "mixer": "Audio/AudioMixer/Master", "outputGroup": "Player"}
//   {"type": "AudioListener"}
#pragma once

namespace engine {

// Safe to call more than once.
void registerAudioComponents();

}  // namespace engine
