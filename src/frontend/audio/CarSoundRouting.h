// Where the sounds of cars and rockets go in the master mixer, and the set-up their 3D sources
// share. The local player's car is heard through the group "Player" and every other car through
// "Enemies"; both sit under the car-sound level and pitch that pause and the tutorial change.
#pragma once

#include <memory>
#include <string_view>

#include "core/RaceParticipant.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class SceneObject;
}  // namespace engine

namespace CarSoundRouting {

inline constexpr const char* kMixerPath = "Audio/AudioMixer/Master";
inline constexpr const char* kPlayerGroup = "Player";
inline constexpr const char* kEnemiesGroup = "Enemies";
// Rockets of every car, under the car-sound level and pitch.
inline constexpr const char* kRocketGroup = "CarSounds";
// The race interface's countdown beeps.
inline constexpr const char* kInterfaceGroup = "Interface";

// "Player" for PLAYER_TESTDRIVE, PLAYER_SINGLE and PLAYER_MULTI, "Enemies" for every other purpose.
const char* GroupNameFor(RaceParticipant::Purpose purpose);

// The first group of the master mixer whose path ends in the name; null, with "Audio Mixer not
// found" logged, when the mixer has none (or cannot be loaded).
std::shared_ptr<engine::AudioMixerGroup> FindGroup(std::string_view name);

// The clip of a resource path, or null when it is missing or broken: logged once per path, so a
// field of cars without a clip says so once and plays silently.
std::shared_ptr<const engine::AudioClip> LoadClip(std::string_view resourcePath);

// A new fully 3D source on the object with the clip, the volume and looping, doppler 0, distances
// from `minDistance` to `maxDistance`, into the group (null: straight to the output).
engine::AudioSource& AddSource(engine::SceneObject& object, std::shared_ptr<const engine::AudioClip> clip, float volume,
                               bool loop, float minDistance, float maxDistance,
                               std::shared_ptr<engine::AudioMixerGroup> group);

}  // namespace CarSoundRouting
