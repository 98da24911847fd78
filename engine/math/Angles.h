// Angle arithmetic in degrees: wrapping, shortest differences, yaw of a horizontal
// direction, and the unsigned/signed angle between two vectors.
#pragma once

#include <glm/vec3.hpp>

namespace engine::math {

// Wraps an angle in degrees to (-180, 180]; both 180 and -180 come back as 180.
[[nodiscard]] float wrapAngle180(float degrees);

// Wraps an angle in degrees to [0, 360).
[[nodiscard]] float wrapAngle360(float degrees);

// Shortest signed turn in degrees from `current` to `target`, in (-180, 180].
[[nodiscard]] float deltaAngle(float currentDegrees, float targetDegrees);

// Yaw in degrees of a direction, measured from +z toward +x; y is ignored. (-180, 180].
[[nodiscard]] float yawOf(const glm::vec3& direction);

// Unit horizontal direction with the given yaw in degrees (the inverse of yawOf).
[[nodiscard]] glm::vec3 directionFromYaw(float yawDegrees);

// Unsigned angle between two vectors in degrees, [0, 180]. 0 when |from|*|to| < 1e-15.
[[nodiscard]] float angle(const glm::vec3& from, const glm::vec3& to);

// `angle(from, to)` with the sign of dot(axis, cross(from, to)); a zero dot counts as positive.
[[nodiscard]] float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

}  // namespace engine::math
