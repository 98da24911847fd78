// An image element (named UiImage beside the engine's picture type Image): a rectangle of
// colour, optionally showing a sprite (a texture, or a part of one by its uv rectangle).
// Switching the component off hides the image and takes it out of hit tests.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class UiImage : public Graphic {
public:
    std::shared_ptr<Texture> sprite;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // u min, v min, u max, v max (v up)

    void populate(UiMesh& mesh, float pixelsPerUnit) const override;
};

}  // namespace engine
