/*
 * Works out the gain, pitch factor and direction that distance and motion give a sound, from the
 * arguments alone. Where source and listener coincide there is no direction, so the pitch factor
 * is 1 and the direction is zero.
 */
#include "engine/audio/SpatialAudio.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kCoincidentMetres = 1e-4f;
}

float distanceAttenuation(AudioRolloffMode mode, float distance, float minDistance, float maxDistance) {
    const float minD = std::max(0.0f, std::isnan(minDistance) ? 0.0f : minDistance);
    const float maxD = std::isnan(maxDistance) ? minD : std::max(minD, maxDistance);
    // Clamping to the maximum stops the logarithmic curve there: with 1 and 500 m the gain is 0.25
    // at 4 m and stays at 0.002 from 500 m on.
    const float d = std::isnan(distance) ? 0.0f : std::clamp(distance, 0.0f, maxD);
    if (d <= minD) return 1.0f;
    if (mode == AudioRolloffMode::Linear) return maxD > minD ? 1.0f - (d - minD) / (maxD - minD) : 1.0f;
    return minD / d;
}

float dopplerFactor(const glm::vec3& sourcePosition, const glm::vec3& sourceVelocity,
                    const glm::vec3& listenerPosition, const glm::vec3& listenerVelocity, float dopplerLevel) {
    if (!(dopplerLevel > 0.0f)) return 1.0f;
    const glm::vec3 toListener = listenerPosition - sourcePosition;
    const float distance = glm::length(toListener);
    if (!(distance > kCoincidentMetres)) return 1.0f;
    const glm::vec3 u = toListener / distance;
    const float c = kSpeedOfSoundMetresPerSecond;
    const float cap = 0.95f * c;
    // Components along the source-to-listener line; positive means moving toward the listener's side.
    const float listenerSpeed = std::clamp(glm::dot(listenerVelocity, u) * dopplerLevel, -cap, cap);
    const float sourceSpeed = std::clamp(glm::dot(sourceVelocity, u) * dopplerLevel, -cap, cap);
    // The cap keeps the divisor at 0.05 c or more. A source approaching a still listener at a
    // tenth of c gives 1 / 0.9, about 1.11.
    const float factor = (c - listenerSpeed) / (c - sourceSpeed);
    return std::isfinite(factor) ? std::clamp(factor, 0.05f, 20.0f) : 1.0f;
}

glm::vec3 listenerSpaceDirection(const glm::vec3& sourcePosition, const glm::vec3& listenerPosition,
                                 const glm::quat& listenerRotation) {
    const glm::vec3 offset = sourcePosition - listenerPosition;
    const float distance = glm::length(offset);
    if (!(distance > kCoincidentMetres)) return glm::vec3(0.0f);
    // The inverse rotation turns the world direction into the listener's own frame.
    return glm::inverse(listenerRotation) * (offset / distance);
}

}  // namespace engine
