// Tolerant comparisons for vectors and rotations shared by the math tests.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace mathtest {

inline ::testing::AssertionResult vecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    const bool near = std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
                      std::fabs(actual.z - expected.z) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << glm::to_string(actual) << " is not within " << tolerance << " of "
                                         << glm::to_string(expected);
}

// q and -q are the same rotation, so compare by the magnitude of the dot product.
inline ::testing::AssertionResult sameRotation(const glm::quat& actual, const glm::quat& expected,
                                               float tolerance = 1e-5f) {
    const float d = std::fabs(glm::dot(actual, expected));
    if (!std::isnan(d) && 1.0f - d <= tolerance && std::fabs(glm::length(actual) - 1.0f) <= 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << glm::to_string(actual) << " is not the rotation " << glm::to_string(expected);
}

}  // namespace mathtest
