// The OpenGL renderer: draws the gathered frame into an SdlWindow (GL 3.3 core, GLES 3
// compatible shaders), keeps the target frame rate and swaps. One draw call per visible mesh,
// grouped by texture and material; all particles, all debug lines and all text each in one
// stream buffer.
#pragma once

#include <functional>

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/FontAtlas.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Renderer.h"

namespace engine {

class SdlWindow;
class GlProgram;
class GlResources;
class GlUiPass;

class GlRenderer : public Renderer {
public:
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer() override;

    bool hasWindow() const override { return true; }
    glm::ivec2 screenSize() const override;
    void setVSync(bool on) override;
    SdlWindow& window() { return window_; }
    // Drawn over each frame after the scene and the interface (the developer panels).
    void setOverlay(std::function<void()> drawOverlay) { overlay_ = std::move(drawOverlay); }

    // Draw calls issued in the last frame (benchmarks report it).
    int drawCalls() const { return drawCalls_; }

protected:
    void draw(const RenderFrame& frame) override;
    std::optional<Image> capture() override;
    void present(Engine& engine) override;

private:
    std::function<void()> overlay_;
    struct StreamBuffer;
    void setFrameUniforms(GlProgram& program, const RenderFrame& frame);
    void drawSky(const RenderFrame& frame);
    void drawMeshes(const RenderFrame& frame, const std::vector<DrawItem>& items);
    void ensureQuadIndices(size_t quads);
    void drawParticles(const RenderFrame& frame);
    void drawLines(const RenderFrame& frame);
    void drawTexts(const RenderFrame& frame);

    SdlWindow& window_;
    std::unique_ptr<GlResources> resources_;
    std::unique_ptr<GlUiPass> uiPass_;
    std::unique_ptr<GlProgram> meshProgram_, texturedMeshProgram_;
    std::unique_ptr<GlProgram> particleProgram_, texturedParticleProgram_;
    std::unique_ptr<GlProgram> lineProgram_, textProgram_, skyProgram_;
    unsigned skyVao_ = 0;  // attribute-less: the sky's corners come from the vertex id
    std::unique_ptr<StreamBuffer> particleBuffer_, lineBuffer_, textBuffer_;
    unsigned quadIndexBuffer_ = 0;
    size_t quadIndexCapacity_ = 0;  // quads the index buffer covers
    std::optional<FontAtlas> font_;
    bool fontTried_ = false;
    unsigned fontTexture_ = 0;
    FramePacer pacer_;
    int drawCalls_ = 0;
    int64_t framesSinceCollect_ = 0;
};

}  // namespace engine
