// Drawing a gathered frame with OpenGL.
#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <map>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlUiPass.h"
#include "engine/render/gl/SdlWindow.h"
#include "engine/render/gl/Shaders.h"

namespace engine {
namespace {

// Turns a gathered RenderFrame into OpenGL calls in a fixed order: opaque meshes, sky, transparent
// meshes, particles, lines, interface, text, then the overlay callback. The constructor builds the
// shader programs and stream buffers; draw() sets a baseline GL state, and the passes put back the
// depth and culling state that later ones rely on. Particles and text become four vertices per
// quad on the CPU and share one index buffer that grows on demand. After drawing, capture() can
// read the back buffer, and present() swaps it, paces the loop and now and then collects GPU
// resources.
struct ParticleVertex {
    glm::vec3 position;
    glm::u8vec4 colour;
    glm::vec2 uv;
};
struct LineVertex {
    glm::vec3 position;
    glm::u8vec4 colour;
};
struct TextVertex {
    glm::vec2 position;
    glm::u8vec4 colour;
    glm::vec2 uv;
};

// Clamps before scaling, because a value above 1 would not fit a byte. Rounding keeps near-full
// values full: 0.999 * 255 = 254.745 becomes 255, where truncation would give 254.
glm::u8vec4 toBytes(const glm::vec4& c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// One vertex attribute in the terms of glVertexAttribPointer; `offset` is in bytes from the start
// of the vertex. Its place in the list becomes its shader location.
struct Attribute {
    GLint size;
    GLenum type;
    GLboolean normalised;
    size_t offset;
};

}  // namespace

// A vertex buffer refilled every frame, with its attribute layout in a VAO.
struct GlRenderer::StreamBuffer {
    GLuint vao = 0, vbo = 0;
    // Attributes take locations 0, 1, 2... in list order, so each list must match the inputs of
    // the vertex shader that reads it.
    StreamBuffer(GLsizei stride, std::initializer_list<Attribute> attributes, GLuint indexBuffer) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        GLuint i = 0;
        for (const auto& a : attributes) {
            glEnableVertexAttribArray(i);
            // The VAO records whichever buffer is bound to GL_ARRAY_BUFFER at this call, so vbo
            // has to be bound before the loop.
            glVertexAttribPointer(i, a.size, a.type, a.normalised, stride, reinterpret_cast<void*>(a.offset));
            ++i;
        }
        // The index binding is part of the VAO's state and must be made while the VAO is bound.
        // Zero means the buffer is drawn without indices, as the lines are.
        if (indexBuffer) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBindVertexArray(0);
    }
    ~StreamBuffer() {
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
    // Replaces the whole contents. The buffer keeps its name, so the attribute pointers recorded
    // in the VAO stay valid however much the size changes.
    template <typename T>
    void upload(const std::vector<T>& data) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Orphan last frame's storage so the driver need not wait for it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data());
    }
};

// Needs a current GL context, since programs and buffers are created right here. Only a reference
// to the window is kept, so the window must outlive the renderer.
GlRenderer::GlRenderer(SdlWindow& window) : window_(window), resources_(std::make_unique<GlResources>()) {
    meshProgram_ = std::make_unique<GlProgram>("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    // Same sources as the plain mesh program; the define selects the textured variant at compile
    // time.
    texturedMeshProgram_ =
        std::make_unique<GlProgram>("textured mesh", shaders::kMeshVertex, shaders::kMeshFragment, "#define TEXTURED\n");
    particleProgram_ = std::make_unique<GlProgram>("particles", shaders::kParticleVertex, shaders::kParticleFragment);
    texturedParticleProgram_ = std::make_unique<GlProgram>("textured particles", shaders::kParticleVertex,
                                                           shaders::kParticleFragment, "#define TEXTURED\n");
    lineProgram_ = std::make_unique<GlProgram>("lines", shaders::kLineVertex, shaders::kLineFragment);
    textProgram_ = std::make_unique<GlProgram>("text", shaders::kTextVertex, shaders::kTextFragment);
    skyProgram_ = std::make_unique<GlProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
    // A core profile refuses to draw with no VAO bound, so the sky needs one even though it has no
    // attributes.
    glGenVertexArrays(1, &skyVao_);

    // Must exist before the particle and text buffers, whose VAOs record its name. It gets its
    // storage later, in ensureQuadIndices().
    glGenBuffers(1, &quadIndexBuffer_);
    particleBuffer_ = std::make_unique<StreamBuffer>(
        static_cast<GLsizei>(sizeof(ParticleVertex)),
        std::initializer_list<Attribute>{{3, GL_FLOAT, GL_FALSE, offsetof(ParticleVertex, position)},
                                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ParticleVertex, colour)},
                                         {2, GL_FLOAT, GL_FALSE, offsetof(ParticleVertex, uv)}},
        quadIndexBuffer_);
    lineBuffer_ = std::make_unique<StreamBuffer>(
        static_cast<GLsizei>(sizeof(LineVertex)),
        std::initializer_list<Attribute>{{3, GL_FLOAT, GL_FALSE, offsetof(LineVertex, position)},
                                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(LineVertex, colour)}},
        0);
    textBuffer_ = std::make_unique<StreamBuffer>(
        static_cast<GLsizei>(sizeof(TextVertex)),
        std::initializer_list<Attribute>{{2, GL_FLOAT, GL_FALSE, offsetof(TextVertex, position)},
                                         {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(TextVertex, colour)},
                                         {2, GL_FLOAT, GL_FALSE, offsetof(TextVertex, uv)}},
        quadIndexBuffer_);
    uiPass_ = std::make_unique<GlUiPass>(*resources_);
    // Stores what the window reports, which may differ from what was asked. The qualified call
    // updates the base class alone and does not set the window again.
    Renderer::setVSync(window_.vSync());
}

// The context must still be current. Plain GL names have no owner and are deleted by hand; a zero
// name was never created, as with fontTexture_ when no text was ever drawn.
GlRenderer::~GlRenderer() {
    uiPass_.reset();
    particleBuffer_.reset();
    lineBuffer_.reset();
    textBuffer_.reset();
    if (quadIndexBuffer_) glDeleteBuffers(1, &quadIndexBuffer_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

glm::ivec2 GlRenderer::screenSize() const { return window_.drawableSize(); }

void GlRenderer::setVSync(bool on) {
    window_.setVSync(on);
    Renderer::setVSync(window_.vSync());
}

// Makes `p` current and sends the values that hold for a whole frame. Uniforms belong to one
// program, so a pass calls this each time it switches programs.
void GlRenderer::setFrameUniforms(GlProgram& p, const RenderFrame& frame) {
    p.use();
    p.set("uViewProjection", frame.viewProjection);
    p.set("uCameraPosition", frame.cameraPosition);
    p.set("uCameraForward", frame.cameraForward);
    // The setting points the way the light travels, so it is negated to point at the sun. It must
    // not be zero, which has no direction to normalise.
    p.set("uToSun", -glm::normalize(frame.settings.sunDirection));
    p.set("uSunColour", frame.settings.sunColour);
    p.set("uAmbient", frame.settings.ambientColour);
    const Fog& fog = frame.settings.fog;
    // The last component tells the shader which mode applies: 0 none, 1 linear, 2 exponential, 3
    // exponential squared. The first two hold the linear slope and intercept, the third the
    // density.
    glm::vec4 f(0.0f, 1.0f, 0.0f, 0.0f);  // no fog: visibility 1 everywhere
    if (fog.enabled) {
        switch (fog.mode) {
            case FogMode::Linear: {
                // The floor avoids dividing by zero when start and end meet. With start 50 and end
                // 150 the range is 100, giving slope -0.01 and intercept 1.5: visibility is 1 at
                // distance 50, 0.5 at 100 and 0 at 150.
                const float range = std::max(fog.end - fog.start, 1e-3f);
                f = glm::vec4(-1.0f / range, fog.end / range, 0.0f, 1.0f);
                break;
            }
            case FogMode::Exponential: f = glm::vec4(0.0f, 1.0f, fog.density, 2.0f); break;
            case FogMode::ExponentialSquared: f = glm::vec4(0.0f, 1.0f, fog.density, 3.0f); break;
        }
    }
    p.set("uFog", f);
    p.set("uFogColour", fog.colour);
    p.set("uColourMatrix", frame.colourAdjustment.matrix);
    p.set("uColourOffset", frame.colourAdjustment.offset);
    // drawSky() uses this same adjusted colour for the horizon, so fogged scenery and sky meet in
    // one tone.
    p.set("uFogColourAdjusted", frame.colourAdjustment.apply(fog.colour));
    p.set("uTexture", 0);
}

// Sets every state it depends on afresh, because the interface pass and the overlay may have
// changed it during the last frame.
void GlRenderer::draw(const RenderFrame& frame) {
    drawCalls_ = 0;
    const glm::ivec2 size = frame.viewport;
    if (size.x <= 0 || size.y <= 0) return;  // minimised
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear obeys the depth mask, so depth writes must be on before the clear or the old depths
    // would stay.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Our fronts are clockwise as seen (left-handed world, see Mesh.h).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glClearColor(frame.clearColour.x, frame.clearColour.y, frame.clearColour.z, 1.0f);
    // The interface's masks start from a clear stencil; cleared with the rest, it costs nothing more.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Without a camera the frame is still cleared, and the interface and texts are still drawn.
    if (frame.hasCamera) {
        // Opaque meshes go first to fill the depth buffer; the sky and the blended passes are then
        // rejected wherever they lie behind them.
        drawMeshes(frame, frame.opaque);
        if (frame.skyGradient) drawSky(frame);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces test depth but do not write it, so one never cuts away another behind
        // it. They are drawn in the order the frame lists them; nothing here sorts them.
        glDepthMask(GL_FALSE);
        drawMeshes(frame, frame.transparent);
        drawParticles(frame);
        drawLines(frame);
        glDepthMask(GL_TRUE);
    }
    if (frame.ui) drawCalls_ += uiPass_->draw(frame, *frame.ui);
    drawTexts(frame);
    // Unbound so that an index buffer bound by the overlay cannot end up in one of our VAOs. Draws
    // made by the overlay are not counted.
    glBindVertexArray(0);
    if (overlay_) overlay_();
}

// Draws a single triangle between the opaque and the transparent meshes, and restores the culling
// and depth state that draw() set up.
void GlRenderer::drawSky(const RenderFrame& frame) {
    // The camera's background is the sky's colour overhead; toward the horizon it pales into the
    // air (the fog colour where there is fog), so the far scenery fades into the sky it stands in.
    const glm::vec3 overhead(frame.clearColour);
    // Without fog the overhead colour moves 45% of the way to white: a channel of 0.2 becomes 0.2
    // * 0.55 + 0.45 = 0.56.
    const glm::vec3 air = frame.settings.fog.enabled ? frame.colourAdjustment.apply(frame.settings.fog.colour)
                                                     : glm::mix(overhead, glm::vec3(1.0f), 0.45f);
    skyProgram_->use();
    skyProgram_->set("uInverseViewProjection", glm::inverse(frame.viewProjection));
    skyProgram_->set("uCameraPosition", frame.cameraPosition);
    skyProgram_->set("uHorizon", air);
    // Takes more from red and green than from blue, so the top of the sky is deeper: grey 0.5
    // becomes (0.39, 0.43, 0.5).
    skyProgram_->set("uZenith", overhead * glm::vec3(0.78f, 0.86f, 1.0f));
    // Behind everything drawn so far: only where the depth is still the cleared far value.
    glDepthMask(GL_FALSE);
    // GL_LESS would reject a fragment whose depth equals the cleared value, and the sky would
    // vanish.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // its corners run the other way round from our fronts
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

// Remembers the current program, material and texture and changes them only when an item differs,
// so items grouped by material cost few state changes. The memory starts empty on each call, so it
// does not depend on what other passes left bound.
void GlRenderer::drawMeshes(const RenderFrame& frame, const std::vector<DrawItem>& items) {
    GlProgram* program = nullptr;
    const Material* material = nullptr;
    const Texture* texture = nullptr;
    for (const DrawItem& item : items) {
        GlProgram* wanted = item.material->texture ? texturedMeshProgram_.get() : meshProgram_.get();
        if (wanted != program) {
            program = wanted;
            setFrameUniforms(*program, frame);
            // The new program has uniforms of its own, so the material's values must be sent to
            // it.
            material = nullptr;
        }
        if (item.material.get() != material) {
            material = item.material.get();
            program->set("uColour", material->colour);
            program->set("uUVTransform", glm::vec4(material->mainTextureScale, material->mainTextureOffset));
            program->set("uLitTwoSided", glm::vec2(material->lit ? 1.0f : 0.0f, material->doubleSided ? 1.0f : 0.0f));
            if (material->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            // Texture bindings belong to the context, not to the program, so two materials in a
            // row that share a texture bind it once.
            if (material->texture && material->texture.get() != texture) {
                texture = material->texture.get();
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, resources_->texture(material->texture));
            }
        }
        const auto& gpu = resources_->mesh(item.mesh);
        program->set("uModel", item.model);
        // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of (2,
        // 1, 1) turns into (0.5, 1, 1). A model matrix with a zero scale has no inverse.
        program->set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(item.model))));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    // The last material may have been double-sided, and the passes that follow expect culling to
    // be on.
    glEnable(GL_CULL_FACE);
}

// Grows the shared index buffer to cover at least `quads`. Indices depend only on the quad's
// number, so particles and text can use the same ones and nothing is rewritten until more are
// needed. Growing leaves no VAO bound, so callers bind theirs afterwards.
void GlRenderer::ensureQuadIndices(size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    // At least doubles, so a slowly rising count does not refill the buffer every frame: from 100,
    // a need of 101 gives 200 and a need of 500 gives 500.
    quadIndexCapacity_ = std::max(quads, quadIndexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(quadIndexCapacity_ * 6);
    // Two triangles per quad over its four vertices; quad 1 gets 4, 5, 6 and 4, 6, 7.
    for (uint32_t q = 0; q < quadIndexCapacity_; ++q)
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    // The particle and text VAOs keep this buffer bound; refilling it keeps their binding.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

// Expands each particle into a square facing the camera, uploads them all at once, then issues one
// draw per run of emitters with the same texture.
void GlRenderer::drawParticles(const RenderFrame& frame) {
    if (frame.emitters.empty()) return;
    // Untextured emitters share one draw; textured ones are grouped by texture.
    std::vector<const ParticleEmitter*> order(frame.emitters.begin(), frame.emitters.end());
    // The order between textures does not matter, only that equal ones become neighbours.
    // std::less is well defined for unrelated pointers, and the stable sort keeps emitters of one
    // texture in frame order.
    std::stable_sort(order.begin(), order.end(), [](const ParticleEmitter* a, const ParticleEmitter* b) {
        return std::less<>()(a->material()->texture.get(), b->material()->texture.get());
    });
    // glm indexes by column first, so these read the first two rows of the view rotation: the
    // camera's right and up axes in world space.
    const glm::vec3 right(frame.view[0][0], frame.view[1][0], frame.view[2][0]);
    const glm::vec3 up(frame.view[0][1], frame.view[1][1], frame.view[2][1]);

    std::vector<ParticleVertex> vertices;
    vertices.reserve(static_cast<size_t>(frame.particleCount) * 4);
    struct Range {
        const Texture* texture;
        std::shared_ptr<const Texture> keep;
        size_t firstQuad, quadCount;
    };
    std::vector<Range> ranges;
    for (const ParticleEmitter* e : order) {
        const auto& tex = e->material()->texture;
        // Opens a new run when the texture changes. Vertices so far divided by 4 give its first
        // quad.
        if (ranges.empty() || ranges.back().texture != tex.get())
            ranges.push_back({tex.get(), tex, vertices.size() / 4, 0});
        for (const Particle& p : e->particles()) {
            const float half = e->sizeAt(p) * 0.5f;
            const glm::u8vec4 c = toBytes(e->colourAt(p));
            const glm::vec3 r = right * half, u = up * half;
            // Corners run bottom left, top left, top right, bottom right, the order the 0, 1, 2,
            // 0, 2, 3 index pattern expects.
            vertices.push_back({p.position - r - u, c, {0, 0}});
            vertices.push_back({p.position - r + u, c, {0, 1}});
            vertices.push_back({p.position + r + u, c, {1, 1}});
            vertices.push_back({p.position + r - u, c, {1, 0}});
            ++ranges.back().quadCount;
        }
    }
    const size_t quads = vertices.size() / 4;
    if (quads == 0) return;
    ensureQuadIndices(quads);
    particleBuffer_->upload(vertices);
    glBindVertexArray(particleBuffer_->vao);
    glDisable(GL_CULL_FACE);
    GlProgram* program = nullptr;
    for (const Range& range : ranges) {
        GlProgram* wanted = range.texture ? texturedParticleProgram_.get() : particleProgram_.get();
        if (wanted != program) {
            program = wanted;
            setFrameUniforms(*program, frame);
        }
        if (range.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, resources_->texture(range.keep));
        }
        // The offset is in bytes: a run starting at quad 10 begins at 10 * 6 * 4 = 240.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(range.firstQuad * 6 * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glEnable(GL_CULL_FACE);
}

void GlRenderer::drawLines(const RenderFrame& frame) {
    if (!frame.lines || frame.lines->empty()) return;
    std::vector<LineVertex> vertices;
    vertices.reserve(frame.lines->size() * 2);
    size_t tested = 0;
    // The first pass collects depth-tested lines, the second those shown through everything, so
    // each kind is contiguous in one buffer. With 3 tested and 2 others, `tested` is 6 and the
    // draws cover vertices 0 to 5 and 6 to 9.
    for (int pass = 0; pass < 2; ++pass) {
        for (const DebugLine& l : *frame.lines) {
            if (l.depthTest != (pass == 0)) continue;
            const glm::u8vec4 c = toBytes(l.colour);
            vertices.push_back({l.from, c});
            vertices.push_back({l.to, c});
        }
        if (pass == 0) tested = vertices.size();
    }
    lineBuffer_->upload(vertices);
    lineProgram_->use();
    lineProgram_->set("uViewProjection", frame.viewProjection);
    glBindVertexArray(lineBuffer_->vao);
    if (tested > 0) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(tested));
        ++drawCalls_;
    }
    if (vertices.size() > tested) {
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_LINES, static_cast<GLint>(tested), static_cast<GLsizei>(vertices.size() - tested));
        glEnable(GL_DEPTH_TEST);
        ++drawCalls_;
    }
}

void GlRenderer::drawTexts(const RenderFrame& frame) {
    if (!frame.texts || frame.texts->empty()) return;
    if (!fontTried_) {
        // Set before loading, so a missing font is looked for and warned about once, not every
        // frame.
        fontTried_ = true;
        font_ = FontAtlas::load();
        if (font_) {
            glGenTextures(1, &fontTexture_);
            glBindTexture(GL_TEXTURE_2D, fontTexture_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Row 0 of the bitmap at t = 0: the layout's uvs count down from the top.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                         font_->bitmap().data());
            // The default minifying filter needs mipmaps, and with none uploaded the texture would
            // be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    if (!font_) return;
    std::vector<TextVertex> vertices;
    for (const DebugText& t : *frame.texts) {
        const glm::u8vec4 c = toBytes(t.colour);
        for (const auto& q : font_->layout(t.text, t.pixelHeight)) {
            const glm::vec2 a = t.position + q.min, b = t.position + q.max;
            vertices.push_back({{a.x, a.y}, c, {q.uvMin.x, q.uvMin.y}});
            vertices.push_back({{a.x, b.y}, c, {q.uvMin.x, q.uvMax.y}});
            vertices.push_back({{b.x, b.y}, c, {q.uvMax.x, q.uvMax.y}});
            vertices.push_back({{b.x, a.y}, c, {q.uvMax.x, q.uvMin.y}});
        }
    }
    const size_t quads = vertices.size() / 4;
    if (quads == 0) return;
    ensureQuadIndices(quads);
    textBuffer_->upload(vertices);
    // Text lies over everything, so depth testing and culling are off while it is drawn. Blending
    // is enabled here because it may be off when the frame has no camera.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    textProgram_->use();
    textProgram_->set("uScreenSize", glm::vec2(frame.viewport));
    textProgram_->set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glBindVertexArray(textBuffer_->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

// Reads the back buffer, so it must run after draw() and before present(): a swap leaves the back
// buffer's contents undefined.
std::optional<Image> GlRenderer::capture() {
    const glm::ivec2 size = screenSize();
    if (size.x <= 0 || size.y <= 0) return std::nullopt;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Image image(size.x, size.y);
    const size_t row = static_cast<size_t>(size.x) * 4;
    // OpenGL returns the bottom row first and Image wants the top row first; with 3 rows, row 0 is
    // copied from row 2.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(size.y - 1 - y) * row, row,
                    image.rgba.data() + static_cast<size_t>(y) * row);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window has no alpha to show
    return image;
}

// Swaps before sleeping, so a finished frame is not held back by the pacing. Resources are
// collected every 300 presents, about every 5 seconds at 60 frames per second.
void GlRenderer::present(Engine& /*engine*/) {
    window_.swap();
    pacer_.wait(targetFrameRate());
    if (++framesSinceCollect_ >= 300) {
        framesSinceCollect_ = 0;
        resources_->collect();
    }
}

}  // namespace engine
