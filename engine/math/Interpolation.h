// Interpolation, move-towards and frame-rate-independent smoothing helpers. Inline because
// cars, cameras and opponents call them many times per frame.
#pragma once

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace engine::math {

[[nodiscard]] inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// Linear interpolation with t clamped to [0, 1].
[[nodiscard]] inline float lerpClamped(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
[[nodiscard]] inline glm::vec3 lerpClamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
[[nodiscard]] inline glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) { return lerpClamped(a, b, t); }

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
[[nodiscard]] inline float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

// Steps `current` toward `target` by at most maxDelta, never overshooting.
[[nodiscard]] inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + sign(target - current) * maxDelta;
}
[[nodiscard]] inline glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
    const glm::vec3 toTarget = target - current;
    const float distanceSquared = glm::dot(toTarget, toTarget);
    if (distanceSquared == 0.0f || (maxDelta >= 0.0f && distanceSquared <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(distanceSquared) * maxDelta;
}

// Blend factor for a rate tuned as "fraction per 1/60 s frame", scaled to the real frame
// time and clamped to [0, 1] so a long frame never overshoots the target.
[[nodiscard]] inline float smoothingFactor(float dtSeconds, float ratePer60th) {
    return clamp01(dtSeconds * 60.0f * ratePer60th);
}

[[nodiscard]] inline float smoothTowards(float current, float target, float dtSeconds, float ratePer60th) {
    return lerpUnclamped(current, target, smoothingFactor(dtSeconds, ratePer60th));
}
[[nodiscard]] inline glm::vec3 smoothTowards(const glm::vec3& current, const glm::vec3& target, float dtSeconds,
                                             float ratePer60th) {
    return lerpUnclamped(current, target, smoothingFactor(dtSeconds, ratePer60th));
}
[[nodiscard]] inline glm::quat smoothTowards(const glm::quat& current, const glm::quat& target, float dtSeconds,
                                             float ratePer60th) {
    return slerpUnclamped(current, target, smoothingFactor(dtSeconds, ratePer60th));
}

}  // namespace engine::math
