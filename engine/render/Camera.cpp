// Camera matrices.
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

// Builds the view and projection matrices from the camera's pose and lens fields, and picks the
// camera to draw through. A point to be placed on the screen goes through both matrices in turn,
// from world to view to clip space and then to pixels. Nothing is kept between calls, so a changed
// field or transform shows in the next one.
glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out, so a scaled object does not stretch the view.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our world is left-handed (z forward); GL looks down -z, so flip z after leaving the world.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    // Near stays above zero and far beyond near, as the projection divides by both their
    // difference and the aspect.
    const float nearM = glm::max(nearClip, 1e-3f);
    const float farM = glm::max(farClip, nearM * 1.001f);
    return glm::perspective(glm::radians(glm::clamp(fieldOfView, 1.0f, 179.0f)), glm::max(aspect, 1e-3f), nearM,
                            farM);
}

std::optional<glm::vec3> Camera::worldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const {
    const float aspect = screenSize.y > 0 ? static_cast<float>(screenSize.x) / static_cast<float>(screenSize.y) : 1.0f;
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    // The view looks down -z, so this also keeps clip.w, which equals -view.z, above zero for the
    // divide below.
    if (view.z >= 0.0f) return std::nullopt;
    const glm::vec4 clip = projectionMatrix(aspect) * view;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // On a screen 800 wide, ndc.x 0 gives 400; points off the screen are returned too.
    return glm::vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(screenSize.x),
                     (ndc.y * 0.5f + 0.5f) * static_cast<float>(screenSize.y), -view.z);
}

Camera* Camera::main(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* c : engine.findComponents<Camera>())
        if (!best || c->depth > best->depth) best = c;
    return best;
}

}  // namespace engine
