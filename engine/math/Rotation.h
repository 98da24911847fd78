// Quaternion helpers. Euler angles are in degrees, applied about z, then x, then y
// (q = Ry * Rx * Rz); look rotations; rotate-towards; slerp. A quaternion rotates a vector as
// q * v (glm's own product).
#pragma once

#include "engine/math/Constants.h"

#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/quaternion_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

inline const glm::quat kIdentity = glm::identity<glm::quat>();

// Rotation from Euler angles in degrees (x pitch, y yaw, z roll): roll first, then pitch, then yaw.
[[nodiscard]] glm::quat fromEuler(const glm::vec3& degrees);
[[nodiscard]] inline glm::quat fromEuler(float xDegrees, float yDegrees, float zDegrees) {
    return fromEuler(glm::vec3(xDegrees, yDegrees, zDegrees));
}

// Euler angles in degrees, each in [0, 360), that fromEuler turns back into `rotation`.
// At x = 90 or 270 (gimbal lock) the whole turn about the vertical goes into y and z is 0.
[[nodiscard]] glm::vec3 toEuler(const glm::quat& rotation);

// Rotation whose +z points along `forward` and whose +y is as close to `up` as possible.
// A forward shorter than 1e-6 gives the identity; a forward parallel to `up` (or a zero up)
// gives the shortest turn from +z onto forward instead of NaN.
[[nodiscard]] glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);

// Shortest-arc rotation taking direction `from` onto direction `to`; identity for zero vectors.
[[nodiscard]] glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

// Angle in degrees between two rotations, [0, 180]; q and -q are the same rotation.
[[nodiscard]] float angle(const glm::quat& a, const glm::quat& b);

// Turns `from` toward `to` by at most maxDegrees; returns `to` once within reach.
[[nodiscard]] glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Spherical interpolation along the shorter arc; t outside [0, 1] extrapolates. Result is unit length.
[[nodiscard]] glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t);

// slerpUnclamped with t clamped to [0, 1].
[[nodiscard]] glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t);

[[nodiscard]] inline glm::vec3 forwardOf(const glm::quat& rotation) { return rotation * kForward; }
[[nodiscard]] inline glm::vec3 upOf(const glm::quat& rotation) { return rotation * kUp; }
[[nodiscard]] inline glm::vec3 rightOf(const glm::quat& rotation) { return rotation * kRight; }

}  // namespace engine::math
