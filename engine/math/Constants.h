// Numeric constants and world axes shared by the engine's math helpers.
// The world is left-handed: x right, y up, z forward.
#pragma once

#include <glm/vec3.hpp>

#include <limits>
#include <numbers>

namespace engine::math {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDegToRad = kPi / 180.0f;  // multiply degrees by this to get radians
inline constexpr float kRadToDeg = 180.0f / kPi;  // multiply radians by this to get degrees

// Epsilon is the smallest positive float (a subnormal), not FLT_EPSILON: `approximately` and the
// projections compare against it, so only an exact zero counts as zero there.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Below this length a vector counts as having no direction when normalised.
inline constexpr float kNormalizeEpsilon = 1e-5f;

// Below this product of lengths two vectors have no angle between them (0 degrees).
inline constexpr double kAngleEpsilon = 1e-15;

inline constexpr glm::vec3 kZero{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

}  // namespace engine::math
