// Draws the interface's draw list with OpenGL: world-space batches through the camera (depth
// tested, not written), then screen batches in pixels, each batch one draw call with its
// texture, stencil state and scissor. Kept apart from GlRenderer, which calls it after the scene.
#pragma once

#include <memory>

#include <epoxy/gl.h>

#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class GlProgram;
class GlResources;

class GlUiPass {
public:
    explicit GlUiPass(GlResources& resources);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // Returns the draw calls issued. The masks start from a stencil of 0 everywhere: the caller
    // clears it with the depth at the start of the frame (a clear of the stencil alone after the
    // scene would rewrite the whole depth-stencil buffer, several milliseconds a frame on a
    // software rasteriser).
    int draw(const RenderFrame& frame, const UiDrawList& list);

private:
    void ensureIndices(size_t quads);
    void applyStencil(const UiStencilState& s);

    GlResources& resources_;
    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    size_t indexCapacity_ = 0;
};

}  // namespace engine
