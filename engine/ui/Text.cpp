// Text layout and its glyph quads.
#include "engine/ui/Text.h"

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Draws a string as one textured quad per visible glyph. The string is cleaned once when set,
// while the layout is not stored: `preferredHeight` and `populate` each compute it afresh from the
// current font, style and rectangle, so changes to those need no notification.
Text::Text() { raycastTarget = false; }

void Text::setText(std::string_view text) { text_ = utf8::sanitise(text); }

const Font& Text::fontOrDefault() const { return font ? *font : *Font::defaultFont(); }

float Text::preferredWidth() const { return TextLayout::preferredWidth(fontOrDefault(), text_, style.fontSize); }

float Text::preferredHeight() const { return layout().height; }

TextLayout Text::layout() const { return TextLayout::make(fontOrDefault(), text_, style, rectTransform().rect()); }

void Text::populate(UiMesh& mesh, float pixelsPerUnit) const {
    const Font& f = fontOrDefault();
    mesh.texture = GlyphAtlas::shared().texture();
    // A font without outlines leaves the mesh with a texture but no quads, and the draw list
    // builder skips such a mesh.
    if (!f.hasOutlines()) return;
    for (const auto& placed : layout().glyphs) {
        const Font::Glyph g = f.glyph(placed.codePoint, style.fontSize, pixelsPerUnit);
        if (!g.visible) continue;
        // The glyph box is relative to the pen, which lies on the baseline.
        const glm::vec2 a = placed.pen + g.min, b = placed.pen + g.max;
        UiQuad q;
        // Corners run bottom left, top left, top right, bottom right. The uvs below must keep the
        // same order, and the builder's clipping relies on corners 0 and 2 being opposite.
        q.position = {glm::vec2(a.x, a.y), glm::vec2(a.x, b.y), glm::vec2(b.x, b.y), glm::vec2(b.x, a.y)};
        q.uv = {glm::vec2(g.uvMin.x, g.uvMin.y), glm::vec2(g.uvMin.x, g.uvMax.y), glm::vec2(g.uvMax.x, g.uvMax.y),
                glm::vec2(g.uvMax.x, g.uvMin.y)};
        q.colour = colour;
        mesh.quads.push_back(q);
    }
}

}  // namespace engine
