// Quaternion helpers (see Rotation.h).
#include "engine/math/Rotation.h"

#include "engine/math/Scalar.h"

#include <glm/ext/quaternion_double.hpp>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::math {

namespace {

// Beyond this |sin(pitch)| yaw and roll can no longer be told apart from float input
// (cos(pitch) is about 1e-3 here), so the whole vertical turn goes into yaw.
constexpr double kGimbalSine = 0.9999995;

// Two rotations whose unit dot product exceeds this count as equal (about 0.16 degrees
// apart); rotateTowards snaps to its target inside that.
constexpr double kEqualRotationDot = 1.0 - 1e-6;

// Above this dot slerp's sine weights lose precision; a normalised lerp is exact enough.
constexpr float kSlerpLinearDot = 0.9995f;

constexpr float kMinLookLength = 1e-6f;

float degrees360(double radians) {
    double degrees = std::fmod(radians * (180.0 / std::numbers::pi), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    const float result = static_cast<float>(degrees);
    // -1e-9 wraps to 359.999999999, which rounds to exactly 360 as a float.
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

glm::quat fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = degrees * kDegToRad;
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

glm::vec3 toEuler(const glm::quat& rotation) {
    const glm::dquat q(rotation);
    const double length = glm::length(q);
    if (!(length > 0.0)) return glm::vec3(0.0f);
    const double w = q.w / length;
    const double x = q.x / length;
    const double y = q.y / length;
    const double z = q.z / length;

    // Entries of the rotation matrix M = Ry * Rx * Rz (row, column) that the angles come from.
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double sinPitch = std::clamp(-m12, -1.0, 1.0);
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    if (sinPitch > kGimbalSine) {
        // Pitch +90: the top row is (cos(y - z), sin(y - z), 0).
        return {degrees360(kHalfPi), degrees360(std::atan2(m01, m00)), 0.0f};
    }
    if (sinPitch < -kGimbalSine) {
        // Pitch -90: the top row is (cos(y + z), -sin(y + z), 0).
        return {degrees360(-kHalfPi), degrees360(std::atan2(-m01, m00)), 0.0f};
    }
    // atan2 against the cosine keeps pitch precise near +-90, where asin is ill-conditioned.
    const double pitch = std::atan2(sinPitch, std::hypot(m10, m11));
    return {degrees360(pitch), degrees360(std::atan2(m02, m22)), degrees360(std::atan2(m10, m11))};
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (!(fromLength >= kMinLookLength) || !(toLength >= kMinLookLength)) return kIdentity;
    const glm::vec3 f = from / fromLength;
    const glm::vec3 t = to / toLength;
    const float d = glm::dot(f, t);
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: any perpendicular axis works; prefer the one nearest vertical
        // so a horizontal direction turns about the up axis instead of flipping over.
        glm::vec3 axis = kUp - f * glm::dot(f, kUp);
        if (glm::length(axis) < 1e-3f) axis = kRight - f * glm::dot(f, kRight);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Half-angle form: (1 + cos, sin * axis) normalised, stable for small angles.
    const glm::vec3 c = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (!(forwardLength >= kMinLookLength)) return kIdentity;
    const glm::vec3 z = forward / forwardLength;
    const glm::vec3 right = glm::cross(up, z);
    const float rightLength = glm::length(right);
    if (!(rightLength > kMinLookLength * glm::length(up))) {
        // Looking straight along up (or no usable up): pitch over the shortest way.
        return fromToRotation(kForward, z);
    }
    const glm::vec3 x = right / rightLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(const glm::quat& a, const glm::quat& b) {
    const glm::dquat qa(a);
    const glm::dquat qb(b);
    const double lengths = glm::length(qa) * glm::length(qb);
    if (!(lengths > 0.0)) return 0.0f;
    const double d = std::min(std::fabs(glm::dot(qa, qb)) / lengths, 1.0);
    if (d > kEqualRotationDot) return 0.0f;
    return static_cast<float>(std::acos(d) * 2.0 * (180.0 / std::numbers::pi));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float between = angle(from, to);
    if (between == 0.0f) return to;
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / between));
}

glm::quat slerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    glm::quat target = b;
    float d = glm::dot(a, b);
    if (d < 0.0f) {
        // q and -q are the same rotation; flipping one keeps to the shorter arc.
        target = -b;
        d = -d;
    }
    if (d > kSlerpLinearDot) return glm::normalize(a + (target - a) * t);
    const float theta = std::acos(std::min(d, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return glm::normalize(a * wa + target * wb);
}

glm::quat slerpClamped(const glm::quat& a, const glm::quat& b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

}  // namespace engine::math
