// Builds the frame's interface draw list from the canvases: every visible graphic's quads in
// drawing order, coloured (graphic colour x tint x material colour, alpha x canvas groups),
// clipped exactly by rect masks, with the stencil state of its material, and merged into as
// few batches as texture, space, stencil and scissor allow.
#pragma once

#include "engine/render/UiDrawList.h"

namespace engine {

class Engine;

class UiDrawListBuilder {
public:
    static void build(const Engine& engine, glm::ivec2 screen, UiDrawList& out);
};

}  // namespace engine
