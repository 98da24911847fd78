// The 3D part of a source's sound, worked out by the engine itself so that the OpenAL and null
// backends hear exactly the same gains and pitches: distance attenuation between the minimum and
// maximum distance, the doppler pitch factor, and the direction used for panning.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class AudioRolloffMode {
    Logarithmic = 0,  // gain = minDistance / distance, held at its value at maxDistance beyond it
    Linear = 1,       // gain falls in a straight line from 1 at minDistance to 0 at maxDistance
};

// Speed of sound for the doppler effect (m/s).
inline constexpr float kSpeedOfSoundMetresPerSecond = 343.3f;

// Gain factor for a source `distance` metres from the listener: 1 up to minDistance.
// Negative or NaN distances count as 0; maxDistance below minDistance counts as minDistance.
float distanceAttenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance);

// Pitch factor heard by the listener for a source moving relative to it (velocities in m/s),
// scaled by `dopplerLevel` (0 = no doppler). Approaching raises the pitch. Speeds along the line
// are capped below the speed of sound, so the factor stays finite (within 0.05..20).
float dopplerFactor(const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity,
                    const glm::vec3& listenerPosition, const glm::vec3& listenerVelocity, float dopplerLevel);

// Unit direction from the listener to the source in the listener's own frame (x right, y up,
// z forward); zero when the source sits on the listener.
glm::vec3 listenerSpaceDirection(const glm::vec3& sourcePosition, const glm::vec3& listenerPosition,
                                 const glm::quat& listenerRotation);

}  // namespace engine
