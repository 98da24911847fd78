// One test of "every component is a finite number" for scalars, vectors and quaternions, so
// every entry point that refuses non-finite input refuses the same thing.
#pragma once

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

[[nodiscard]] inline bool isFinite(float v) { return std::isfinite(v); }
[[nodiscard]] inline bool isFinite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
[[nodiscard]] inline bool isFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
[[nodiscard]] inline bool isFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A rotation that can be normalised: finite and not (close to) zero length.
[[nodiscard]] inline bool isUsableRotation(const glm::quat& q) {
    return isFinite(q) && q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
}

}  // namespace engine::math
