// The view side of the route editor panel, apart from the panel itself: which marker a click
// picks, and where the mouse puts a dragged marker on the horizontal plane at its height. Screen
// points are pixels from the bottom-left corner, as the camera counts them.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace MarkerPicking {

inline constexpr float kPickRadius_px = 24.0f;

// The index of the point nearest to `mouse` on screen within the radius; none when no point in
// front of the camera is that near.
std::optional<size_t> Pick(const engine::Camera& camera, glm::ivec2 screen, glm::vec2 mouse,
                           const std::vector<glm::vec3>& points, float radius_px = kPickRadius_px);

// Where the ray through `mouse` meets the plane y = height in front of the camera; none when it
// runs parallel to the plane or meets it behind the camera.
std::optional<glm::vec3> OnHeightPlane(const engine::Camera& camera, glm::ivec2 screen, glm::vec2 mouse, float height);

}  // namespace MarkerPicking
