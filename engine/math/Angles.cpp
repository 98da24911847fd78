// Angle arithmetic in degrees (see Angles.h).
#include "engine/math/Angles.h"

#include "engine/math/Constants.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::math {

float wrapAngle180(float degrees) {
    // fmod is exact for floats, so multiples of 360 land precisely on 0 and 180.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped <= -180.0f) {
        wrapped += 360.0f;
    } else if (wrapped > 180.0f) {
        wrapped -= 360.0f;
    }
    return wrapped;
}

float wrapAngle360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // A tiny negative input rounds up to exactly 360 after the addition.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

float deltaAngle(float currentDegrees, float targetDegrees) {
    return wrapAngle180(targetDegrees - currentDegrees);
}

float yawOf(const glm::vec3& direction) { return std::atan2(direction.x, direction.z) * kRadToDeg; }

glm::vec3 directionFromYaw(float yawDegrees) {
    const float yaw = yawDegrees * kDegToRad;
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

float angle(const glm::vec3& from, const glm::vec3& to) {
    // Double precision: squaring lengths above ~1e19 overflows a float (the angle would
    // read 90), and the 1e-15 threshold on tiny vectors sits near float underflow.
    const glm::dvec3 a(from);
    const glm::dvec3 b(to);
    const double denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (!(denominator >= kAngleEpsilon)) return 0.0f;
    const double cosine = std::clamp(glm::dot(a, b) / denominator, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * (180.0 / std::numbers::pi));
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const glm::dvec3 turn = glm::cross(glm::dvec3(from), glm::dvec3(to));
    return angle(from, to) * (glm::dot(glm::dvec3(axis), turn) >= 0.0 ? 1.0f : -1.0f);
}

}  // namespace engine::math
