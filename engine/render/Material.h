// How a surface looks: a colour, an optional texture with its main-texture offset and scale,
// and whether the sun lights it. Renderers share materials; a MeshRenderer can take its own copy.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

struct Material {
    glm::vec4 colour{1.0f};  // multiplies the vertex colours and the texture; alpha < 1 blends
    std::shared_ptr<Texture> texture;
    glm::vec2 mainTextureOffset{0.0f};  // texture units; scrolling moves it every frame
    glm::vec2 mainTextureScale{1.0f};
    bool lit = true;          // false: full brightness (sky, lamps, effects)
    bool doubleSided = false;  // draw back faces too (thin sheets, flags)

    bool transparent() const { return colour.w < 0.999f; }

    static std::shared_ptr<Material> make(glm::vec4 colour = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>();
        m->colour = colour;
        return m;
    }
};

}  // namespace engine
