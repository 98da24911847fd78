// A perspective camera at its object's world pose, looking along the object's forward (+z).
// The renderer draws through the enabled camera of highest depth (the first of equals).
// Template type "Camera"; properties: "fieldOfView" (vertical, degrees), "nearClip", "farClip"
// (metres), "background" [r, g, b, a] 0..1, "depth" (integer), "cullingMask" (integer, layer bits).
#pragma once

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Engine;

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClip = 0.3f;      // metres
    float farClip = 1000.0f;    // metres
    glm::vec4 background{0.55f, 0.7f, 0.85f, 1.0f};
    // Draws a sky behind the scene: the background overhead, paling toward the horizon (into the
    // fog colour where there is fog). Off, the background is one flat colour.
    bool skyGradient = false;
    int depth = 0;
    uint32_t cullingMask = 0xffffffffu;  // layers drawn (bit n: layer n)

    // World to GL view space (right-handed, looking down -z).
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix(float aspect) const;
    // Screen pixels, origin bottom-left (as touches), and depth in metres along the view; nullopt behind the camera.
    std::optional<glm::vec3> worldToScreenPoint(const glm::vec3& world, glm::ivec2 screenSize) const;

    // The camera the renderer draws through, or null.
    static Camera* main(const Engine& engine);
};

}  // namespace engine
