// The interface's part of a frame, built by the interface layer (engine/ui) and drawn by the
// renderer after the scene in one pass: textured quads in batches that share a texture, a
// space (screen pixels or world units), a stencil state and a scissor rectangle. Quads are
// four vertices each, bottom-left, top-left, top-right, bottom-right, drawn as two triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture;

// Stencil comparisons and operations by number; interface materials store these numbers.
enum class StencilCompare : int {
    Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8
};
enum class StencilOp : int {
    Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5, IncrementWrap = 6,
    DecrementWrap = 7
};

struct UiStencilState {
    StencilCompare compare = StencilCompare::Disabled;  // Disabled: no stencil test or write
    StencilOp pass = StencilOp::Keep;                  // applied where the test passes
    int ref = 0;
    int readMask = 255;
    int writeMask = 255;
    bool colourWrite = true;  // false: marks the stencil only
    bool operator==(const UiStencilState&) const = default;
};

struct UiVertex {
    glm::vec3 position;  // screen pixels (bottom-left origin, y up, z 0) or world units
    glm::u8vec4 colour;
    glm::vec2 uv;  // (0, 0) at the texture's bottom-left
};

struct UiBatch {
    std::shared_ptr<const Texture> texture;        // null: white
    bool world = false;                            // world units, drawn through the camera
    UiStencilState stencil;
    bool scissor = false;
    glm::ivec4 scissorRect{0};  // x, y (bottom-left), width, height in pixels
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
};

struct UiDrawList {
    glm::ivec2 screen{0};
    std::vector<UiVertex> vertices;  // 4 per quad
    std::vector<UiBatch> batches;

    size_t quadCount() const { return vertices.size() / 4; }
    void clear() {
        vertices.clear();
        batches.clear();
    }
};

// A system that has a draw list for the renderer (the interface); the renderer finds it among
// the engine's systems and draws its list after the scene.
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    virtual const UiDrawList* uiDrawList() const = 0;
};

}  // namespace engine
