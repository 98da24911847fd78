// Vector helpers: projecting onto a zero vector gives zero, onto the plane of a zero normal gives the
// vector itself, a vector shorter than 1e-5 normalises to zero; quaternion transforms of directions
// and points.
#pragma once

#include "engine/math/Constants.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

[[nodiscard]] inline float magnitude(const glm::vec3& v) { return glm::length(v); }
[[nodiscard]] inline float sqrMagnitude(const glm::vec3& v) { return glm::dot(v, v); }

// Unit vector along v, or the zero vector when v is shorter than 1e-5.
[[nodiscard]] inline glm::vec3 normalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > kNormalizeEpsilon ? v / length : kZero;
}

// Component of v along `onto` (need not be unit length); zero when `onto` is zero.
[[nodiscard]] inline glm::vec3 project(const glm::vec3& v, const glm::vec3& onto) {
    const float ontoSquared = glm::dot(onto, onto);
    if (ontoSquared < kEpsilon) return kZero;
    return onto * (glm::dot(v, onto) / ontoSquared);
}

// v with its component along `normal` removed (normal need not be unit); v itself for a zero normal.
[[nodiscard]] inline glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
    const float normalSquared = glm::dot(normal, normal);
    if (normalSquared < kEpsilon) return v;
    return v - normal * (glm::dot(v, normal) / normalSquared);
}

// v with its vertical component removed.
[[nodiscard]] inline glm::vec3 horizontal(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

[[nodiscard]] inline glm::vec3 transformDirection(const glm::quat& rotation, const glm::vec3& localDirection) {
    return rotation * localDirection;
}
[[nodiscard]] inline glm::vec3 inverseTransformDirection(const glm::quat& rotation, const glm::vec3& worldDirection) {
    return glm::inverse(rotation) * worldDirection;
}
[[nodiscard]] inline glm::vec3 transformPoint(const glm::vec3& position, const glm::quat& rotation,
                                              const glm::vec3& localPoint) {
    return position + rotation * localPoint;
}
[[nodiscard]] inline glm::vec3 inverseTransformPoint(const glm::vec3& position, const glm::quat& rotation,
                                                     const glm::vec3& worldPoint) {
    return glm::inverse(rotation) * (worldPoint - position);
}

}  // namespace engine::math
