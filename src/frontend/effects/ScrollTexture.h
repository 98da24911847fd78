// Moves a renderer's texture across its surface (harbour water): the renderer's own material's
// main-texture offset grows by speed x frame time. Template type "ScrollTexture"; property
// "speed" [u, v] in texture units per second (default [1, 0]).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class ScrollTexture : public engine::Component {
public:
    static constexpr const char* kTypeName = "ScrollTexture";
    static void registerScrollTextureComponent();

    glm::vec2 speed{1.0f, 0.0f};

    void onFrame() override;
};
