// The interface pass.
#include "engine/render/gl/GlUiPass.h"

#include <cstddef>
#include <vector>

#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"

namespace engine {
namespace {

// One shader serves both spaces: uMatrix is either the camera's view-projection or the
// pixel-to-clip matrix built in draw().
const char* const kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUV;
uniform mat4 uMatrix;
out vec4 vColour;
out vec2 vUV;
void main() {
    vColour = aColour;
    vUV = aUV;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The texture is tinted by the vertex colour. Nearly transparent fragments are discarded, and a
// discarded fragment does not write the stencil either, so the clear parts of a mask image leave
// no mark.
const char* const kUiFragment = R"(
in vec4 vColour;
in vec2 vUV;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    vec4 c = vColour * texture(uTexture, vUV);
    if (c.a < 0.004) discard;
    fragColour = c;
}
)";

// GL compares the reference value on the left: Less passes where the masked ref is less than the
// masked stored value. Always falls to the default.
GLenum compareOf(StencilCompare c) {
    switch (c) {
        case StencilCompare::Never: return GL_NEVER;
        case StencilCompare::Less: return GL_LESS;
        case StencilCompare::Equal: return GL_EQUAL;
        case StencilCompare::LessEqual: return GL_LEQUAL;
        case StencilCompare::Greater: return GL_GREATER;
        case StencilCompare::NotEqual: return GL_NOTEQUAL;
        case StencilCompare::GreaterEqual: return GL_GEQUAL;
        default: return GL_ALWAYS;
    }
}

// Keep, and any number outside the enum, falls to the default and leaves the stencil as it is.
GLenum opOf(StencilOp o) {
    switch (o) {
        case StencilOp::Zero: return GL_ZERO;
        case StencilOp::Replace: return GL_REPLACE;
        case StencilOp::IncrementSaturate: return GL_INCR;
        case StencilOp::DecrementSaturate: return GL_DECR;
        case StencilOp::Invert: return GL_INVERT;
        case StencilOp::IncrementWrap: return GL_INCR_WRAP;
        case StencilOp::DecrementWrap: return GL_DECR_WRAP;
        default: return GL_KEEP;
    }
}

}  // namespace

// Creates the GL objects once; draw() refills the vertex buffer and ensureIndices() the index
// buffer. Needs a current GL context.
GlUiPass::GlUiPass(GlResources& resources) : resources_(resources) {
    program_ = std::make_unique<GlProgram>("interface", kUiVertex, kUiFragment);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    // Colour bytes are normalised to 0..1 for the shader.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    // Bound while the vertex array is bound, so the array remembers it. Unbinding the buffer
    // before the array would lose the link.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // There is only one mip level, and GL's default minifying filter would need more, leaving the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlUiPass::~GlUiPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &white_);
}

// Makes the index buffer cover at least this many quads. The pattern depends only on the quad's
// number, so it is rewritten only on growth.
void GlUiPass::ensureIndices(size_t quads) {
    if (quads <= indexCapacity_) return;
    // At least doubling keeps regrowth rare: going from 100 quads to 101 makes room for 200.
    indexCapacity_ = std::max(quads, indexCapacity_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexCapacity_ * 6);
    // Quad 1 owns vertices 4 to 7 and gets the indices 4, 5, 6, 4, 6, 7.
    for (uint32_t q = 0; q < indexCapacity_; ++q)
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
    // The element buffer target belongs to the bound vertex array, so this bind directs the upload
    // to ibo_.
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void GlUiPass::applyStencil(const UiStencilState& s) {
    if (s.compare == StencilCompare::Disabled) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(compareOf(s.compare), s.ref, static_cast<GLuint>(s.readMask));
        glStencilMask(static_cast<GLuint>(s.writeMask));
        // The stencil changes only where both the stencil and depth tests pass, so a world batch
        // hidden behind the scene marks nothing.
        glStencilOp(GL_KEEP, GL_KEEP, opOf(s.pass));
    }
    // Set in both cases, so a batch that hides its colour does not affect the next one.
    const GLboolean c = s.colourWrite ? GL_TRUE : GL_FALSE;
    glColorMask(c, c, c, c);
}

// Uploads all vertices at once, then draws the batches in list order, since blending and stencil
// masks depend on what came before. An empty list or viewport returns 0 without touching GL state.
int GlUiPass::draw(const RenderFrame& frame, const UiDrawList& list) {
    if (list.batches.empty() || list.vertices.empty()) return 0;
    const glm::ivec2 size = frame.viewport;
    if (size.x <= 0 || size.y <= 0) return 0;
    ensureIndices(list.quadCount());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex));
    // Fresh storage is requested before filling, so the driver need not wait for a draw still
    // using the old contents.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.vertices.data());

    // Pixels (bottom-left origin) to clip space.
    glm::mat4 screen(1.0f);
    // With a width of 800, x = 0 maps to -1, 400 to 0 and 800 to 1.
    screen[0][0] = 2.0f / static_cast<float>(size.x);
    screen[1][1] = 2.0f / static_cast<float>(size.y);
    screen[3][0] = -1.0f;
    screen[3][1] = -1.0f;

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Interface quads must not write depth; world batches are still tested against the scene's.
    glDepthMask(GL_FALSE);
    program_->use();
    program_->set("uTexture", 0);
    // Selected before the loop because both the uploads in resources_ and the binds below act on
    // the active unit, and uTexture reads unit 0.
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    // The space last set up, with -1 for none, so the matrix and depth test change only when
    // batches switch between world and screen.
    int space = -1;
    for (const UiBatch& b : list.batches) {
        if (b.quadCount == 0) continue;
        const int wanted = b.world ? 1 : 0;
        if (wanted != space) {
            space = wanted;
            if (b.world) {
                if (!frame.hasCamera) continue;
                glEnable(GL_DEPTH_TEST);
                program_->set("uMatrix", frame.viewProjection);
            } else {
                glDisable(GL_DEPTH_TEST);
                program_->set("uMatrix", screen);
            }
        }
        // Catches later world batches in the same run, for which the space no longer changes.
        if (b.world && !frame.hasCamera) continue;
        applyStencil(b.stencil);
        if (b.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.scissorRect.x, b.scissorRect.y, b.scissorRect.z, b.scissorRect.w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // A first use uploads here; the bind is still needed when the texture is already cached.
        glBindTexture(GL_TEXTURE_2D, b.texture ? resources_.texture(b.texture) : white_);
        // The offset is in bytes into the index buffer: a firstQuad of 3 starts at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
        ++calls;
    }
    // Puts back the state changed above for the next user of the context. The colour and depth
    // masks also limit glClear, so leaving them off would keep the next frame from clearing fully.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine
