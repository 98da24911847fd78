// Hit testing: the topmost graphic under a screen point, front to back over the screen-space
// canvases. A graphic counts when it takes touches (raycastTarget), lies inside every mask
// around it, and no canvas group above it is at alpha 0 or lets touches through.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class Engine;
class Graphic;

class UiRaycaster {
public:
    static Graphic* raycast(const Engine& engine, glm::vec2 screenPoint);
};

}  // namespace engine
