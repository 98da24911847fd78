// Graphics to batched quads.
#include "engine/ui/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

// Turns the visible graphics of the canvases into one vertex list and a run of batches. `build`
// walks the canvases in sorted order; for each graphic the walk reports, `Builder::add` takes its
// mesh, transforms and tints the quads, clips them and appends them under a batch with matching
// state. When a mask's subtree is finished, its graphic is added again to take its stencil mark
// back. Quads are appended strictly in visiting order, since later ones draw over earlier ones.
glm::u8vec4 toBytes(const glm::vec4& c) { return glm::u8vec4(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// The comparison and operation numbers are clamped to 0..8 and 0..7 before the casts. The colour
// mask is reduced to on or off: only 0 turns colour writing off.
UiStencilState stencilOf(const UiMaterial& m) {
    UiStencilState s;
    s.compare = static_cast<StencilCompare>(std::clamp(m.getInt("_StencilComp", 0), 0, 8));
    s.pass = static_cast<StencilOp>(std::clamp(m.getInt("_StencilOp", 0), 0, 7));
    s.ref = m.getInt("_Stencil", 0);
    s.readMask = m.getInt("_StencilReadMask", 255);
    s.writeMask = m.getInt("_StencilWriteMask", 255);
    s.colourWrite = m.getInt("_ColorMask", 15) != 0;
    return s;
}

class Builder {
public:
    Builder(UiDrawList& out) : out_(out) {}

    void add(const Graphic& g, const UiNodeState& state, const UiStencilState& stencil, const UiMaterial& material) {
        UiMesh mesh;
        g.populate(mesh, state.pixelsPerUnit);
        if (mesh.quads.empty()) return;
        const glm::mat4 m = g.transform().localToWorld();
        const glm::vec4 tint = g.tint() * material.colour;
        // Screen quads without rotation are clipped on the quad itself; the rest by scissor.
        const bool axisAligned = !state.world && std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
        for (const UiQuad& q : mesh.quads) {
            glm::vec4 c = q.colour * tint;
            // Group alpha scales only the alpha channel; the colour itself is not darkened.
            c.w *= state.alpha;
            std::array<glm::vec3, 4> p;
            for (int i = 0; i < 4; ++i) p[i] = glm::vec3(m * glm::vec4(q.position[i], 0.0f, 1.0f));
            std::array<glm::vec2, 4> uv = q.uv;
            bool scissor = false;
            if (state.clipped) {
                if (axisAligned) {
                    // A quad that is cut away completely is dropped before `batchFor`, so it never
                    // opens an empty batch.
                    if (!clip(p, uv, state.clip)) continue;
                } else {
                    scissor = true;
                }
            }
            UiBatch key;
            key.texture = mesh.texture;
            key.world = state.world;
            key.stencil = stencil;
            key.scissor = scissor;
            if (scissor)
                key.scissorRect = glm::ivec4(glm::floor(state.clip.min.x), glm::floor(state.clip.min.y),
                                             glm::ceil(state.clip.size.x), glm::ceil(state.clip.size.y));
            // Must come before the vertices are pushed: a new batch takes its first quad index
            // from the quads already in the list.
            batchFor(key);
            const glm::u8vec4 colour = toBytes(c);
            for (int i = 0; i < 4; ++i) out_.vertices.push_back({p[i], colour, uv[i]});
            ++out_.batches.back().quadCount;
        }
    }

private:
    // Cuts an axis-aligned quad (corners bl, tl, tr, br) to the rectangle; false when nothing is left.
    static bool clip(std::array<glm::vec3, 4>& p, std::array<glm::vec2, 4>& uv, const UiRect& r) {
        const glm::vec2 lo(p[0]), hi(p[2]);
        const glm::vec2 a = glm::max(lo, r.min), b = glm::min(hi, r.max());
        // Rectangles that merely touch along an edge leave nothing to draw.
        if (a.x >= b.x || a.y >= b.y) return false;
        const glm::vec2 span = hi - lo;
        // Finds the uv for a point of the original quad. If the quad spans x 0 to 100 and is cut
        // at 25, `t.x` is 0.25, and a u running from 0 to 1 starts at 0.25, so the picture is
        // cropped and not squeezed.
        auto uvAt = [&](glm::vec2 q) {
            const glm::vec2 t((span.x != 0.0f ? (q.x - lo.x) / span.x : 0.0f), (span.y != 0.0f ? (q.y - lo.y) / span.y : 0.0f));
            // Bilinear between the corners' uvs.
            const glm::vec2 bottom = uv[0] + (uv[3] - uv[0]) * t.x;
            const glm::vec2 top = uv[1] + (uv[2] - uv[1]) * t.x;
            return bottom + (top - bottom) * t.y;
        };
        const std::array<glm::vec2, 4> corners = {glm::vec2(a.x, a.y), glm::vec2(a.x, b.y), glm::vec2(b.x, b.y),
                                                  glm::vec2(b.x, a.y)};
        // Collected apart, because `uvAt` reads `uv` by reference and an overwritten corner would
        // distort the ones computed after it.
        std::array<glm::vec2, 4> newUv;
        for (int i = 0; i < 4; ++i) newUv[i] = uvAt(corners[i]);
        for (int i = 0; i < 4; ++i) p[i] = glm::vec3(corners[i], p[i].z);
        uv = newUv;
        return true;
    }

    // Compares with the last batch only: joining an earlier one would move the quad beneath what
    // was drawn in between. Scissor rectangles matter only when scissoring is on.
    void batchFor(const UiBatch& key) {
        if (!out_.batches.empty()) {
            const UiBatch& last = out_.batches.back();
            if (last.texture == key.texture && last.world == key.world && last.stencil == key.stencil &&
                last.scissor == key.scissor && (!key.scissor || last.scissorRect == key.scissorRect))
                return;
        }
        UiBatch b = key;
        b.firstQuad = static_cast<uint32_t>(out_.quadCount());
        b.quadCount = 0;
        out_.batches.push_back(std::move(b));
    }

    UiDrawList& out_;
};

}  // namespace

void UiDrawListBuilder::build(const Engine& engine, glm::ivec2 screen, UiDrawList& out) {
    out.clear();
    out.screen = screen;
    Builder builder(out);
    UiVisitor visitor;
    // A graphic without a material of its own is drawn with the default one, which then also
    // supplies the stencil state and the tint.
    visitor.graphic = [&](Graphic& g, const UiNodeState& state) {
        const auto material = g.materialForRendering();
        const UiMaterial& m = material ? *material : *UiMaterial::defaultMaterial();
        builder.add(g, state, stencilOf(m), m);
    };
    visitor.maskDone = [&](Mask& mask, const UiNodeState& state) {
        // Undo the mask's stencil mark so that what follows is not clipped by it.
        const Graphic* g = mask.object().getComponent<Graphic>();
        // Without an enabled graphic there is no shape to draw again, so nothing is undone.
        if (!g || !g->enabled()) return;
        const int depth = g->stencilDepth();
        UiStencilState undo;
        undo.compare = StencilCompare::Equal;
        undo.pass = StencilOp::DecrementSaturate;
        // Only pixels holding this mask's mark are lowered. At depth 0 a 1 goes back to 0; at
        // depth 1 a 2 goes back to 1, which leaves the mark of the enclosing mask in place.
        undo.ref = depth + 1;
        undo.colourWrite = false;
        builder.add(*g, state, undo, *UiMaterial::defaultMaterial());
    };
    for (Canvas* c : UiTree::sortedCanvases(engine)) UiTree::walk(*c, visitor);
    // Comes last because texts ask their fonts for glyphs during the walk.
    GlyphAtlas::shared().flush();
}

}  // namespace engine
