// Where the remote car stands in its estimate now and where it is aimed, for the debug markers
// of a two-player race.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

struct AimIndication {
    glm::vec3 posAim{0.0f};
    glm::quat rotAim{0.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 posNow{0.0f};
    glm::quat rotNow{0.0f, 0.0f, 0.0f, 0.0f};
};
