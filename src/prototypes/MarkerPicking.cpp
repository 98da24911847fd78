/*
 * Links the mouse to the world in two directions: Pick() projects points onto the screen and
 * compares them there, while OnHeightPlane() sends a ray from the mouse into the scene.
 */
#include "prototypes/MarkerPicking.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace MarkerPicking {

std::optional<size_t> Pick(const engine::Camera& camera, glm::ivec2 screen, glm::vec2 mouse,
                           const std::vector<glm::vec3>& points, float radius_px) {
    std::optional<size_t> found;
    // Starting at the radius makes it an exclusive limit; at equal distances the earlier point
    // stays.
    float best = radius_px;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto p = camera.worldToScreenPoint(points[i], screen);
        if (!p) continue;
        const float d = glm::distance(glm::vec2(*p), mouse);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

std::optional<glm::vec3> OnHeightPlane(const engine::Camera& camera, glm::ivec2 screen, glm::vec2 mouse, float height) {
    if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
    const float aspect = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    const glm::mat4 inverse = glm::inverse(camera.projectionMatrix(aspect) * camera.viewMatrix());
    // Maps 0 to -1 and the full screen size to 1, so 960 of 1920 gives 0.
    const glm::vec2 ndc = mouse / glm::vec2(screen) * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f), farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 from(nearPoint), direction = glm::vec3(farPoint) - glm::vec3(nearPoint);
    // A level ray never meets the plane, and the division below would fail.
    if (std::abs(direction.y) < 1e-6f) return std::nullopt;
    const float along = (height - from.y) / direction.y;
    // Rejects a plane behind the ray's start; one beyond the far plane is still accepted.
    if (along <= 0.0f) return std::nullopt;
    return from + direction * along;
}

}  // namespace MarkerPicking
