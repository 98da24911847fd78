// A position and rotation without scale: spawn points, checkpoints, recorded car states.
#pragma once

#include "engine/math/Constants.h"
#include "engine/math/Vectors.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine::math {

// Derives world axes from the rotation and carries points and directions between local and world
// space; directions ignore the position.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation = glm::identity<glm::quat>();

    [[nodiscard]] glm::vec3 forward() const { return rotation * kForward; }
    [[nodiscard]] glm::vec3 up() const { return rotation * kUp; }
    [[nodiscard]] glm::vec3 right() const { return rotation * kRight; }

    [[nodiscard]] glm::vec3 transformPoint(const glm::vec3& localPoint) const {
        // The `math::` prefix is needed: inside the struct the member of the same name hides the
        // free function.
        return math::transformPoint(position, rotation, localPoint);
    }
    [[nodiscard]] glm::vec3 inverseTransformPoint(const glm::vec3& worldPoint) const {
        return math::inverseTransformPoint(position, rotation, worldPoint);
    }
    [[nodiscard]] glm::vec3 transformDirection(const glm::vec3& localDirection) const {
        return rotation * localDirection;
    }
    [[nodiscard]] glm::vec3 inverseTransformDirection(const glm::vec3& worldDirection) const {
        return math::inverseTransformDirection(rotation, worldDirection);
    }

    // Compares components exactly, so rotations q and -q count as different although they turn
    // vectors alike.
    friend bool operator==(const Pose&, const Pose&) = default;
};

}  // namespace engine::math
