// Everything one frame draws, gathered from the scene by Renderer: the camera, the look, the
// visible meshes in draw order, the particle emitters and the debug overlays. Backends only draw it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ColourAdjustment.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class ParticleEmitter;

struct DrawItem {
    MeshPtr mesh;
    std::shared_ptr<const Material> material;
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f;  // metres along the view, for ordering
};

struct RenderFrame {
    glm::ivec2 viewport{0};
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};  // the camera's background, colour-adjusted
    bool skyGradient = false;                        // the camera's
    RenderSettings settings;
    ColourAdjustment colourAdjustment;

    std::vector<DrawItem> opaque;       // grouped by texture and material
    std::vector<DrawItem> transparent;  // far to near
    std::vector<const ParticleEmitter*> emitters;  // valid while the frame is drawn
    int culled = 0;  // meshes outside the view
    int particleCount = 0;

    const std::vector<DebugLine>* lines = nullptr;
    const std::vector<DebugText>* texts = nullptr;
    const UiDrawList* ui = nullptr;  // the interface, drawn after the scene (null: none)

    void clear();
};

}  // namespace engine
