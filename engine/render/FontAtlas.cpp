// Font baking and text layout for debug text, on the program's one rasteriser.
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <string>

#include "engine/core/FontFiles.h"
#include "engine/core/Log.h"
#include "engine/render/TrueTypeFont.h"

namespace engine {
namespace {

// Bakes a run of characters into one square bitmap and lays out strings as textured quads cut from
// it. Loading finds and parses the font, then packs the glyphs left to right in rows, storing each
// one's box, texture rectangle and advance. Any failure there logs a warning and yields no atlas,
// never a partly filled one. Layout works from the stored metrics alone and does not need the font
// again.
constexpr int kPadding = 1;  // pixels between glyphs, so linear filtering does not bleed

}  // namespace

std::optional<FontAtlas> FontAtlas::load() {
    const auto file = findDejaVuSans();
    if (!file) {
        Log::warning("debug text: DejaVu Sans not found (package fonts-dejavu-core); text is not drawn");
        return std::nullopt;
    }
    std::string error;
    const auto font = TrueTypeFont::load(*file, error);
    if (!font) {
        Log::warning("debug text: {}; text is not drawn", error);
        return std::nullopt;
    }
    FontAtlas atlas;
    // Zero everywhere, so the padding between glyphs stays empty.
    atlas.bitmap_.assign(static_cast<size_t>(kSize) * kSize, 0);
    atlas.glyphs_.resize(kCharCount);
    // kBakedHeight spans the font's ascent to its descent.
    const float pixelsPerEm = kBakedHeight / (font->ascent() - font->descent());
    int x = kPadding, y = kPadding, rowHeight = 0;
    for (int i = 0; i < kCharCount; ++i) {
        const int glyph = font->glyphIndex(static_cast<char32_t>(kFirstChar + i));
        const TrueTypeFont::Bitmap b = font->rasterise(glyph, pixelsPerEm);
        const int w = b.width(), h = b.height();
        // Starts a new row below the tallest glyph of the current one when this glyph and its
        // padding would cross the right edge.
        if (x + w + kPadding > kSize) {
            x = kPadding;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Has to come after the row change, which moves y, and before the copy, which would
        // otherwise write past the bitmap's end.
        if (y + h + kPadding > kSize) {
            Log::warning("debug text: {} does not fit the atlas; text is not drawn", file->string());
            return std::nullopt;
        }
        for (int row = 0; row < h; ++row)
            std::copy_n(b.alpha.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                        atlas.bitmap_.begin() + static_cast<std::ptrdiff_t>(y + row) * kSize + x);
        Baked& baked = atlas.glyphs_[static_cast<size_t>(i)];
        // The box is relative to the pen on the baseline, with y growing downward; layout flips
        // it.
        baked.min = {static_cast<float>(b.x0), static_cast<float>(b.y0)};
        baked.max = {static_cast<float>(b.x1), static_cast<float>(b.y1)};
        baked.uvMin = {static_cast<float>(x) / kSize, static_cast<float>(y) / kSize};
        baked.uvMax = {static_cast<float>(x + w) / kSize, static_cast<float>(y + h) / kSize};
        baked.advance = font->advance(glyph) * pixelsPerEm;
        x += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }
    return atlas;
}

std::vector<FontAtlas::Quad> FontAtlas::layout(std::string_view text, float pixelHeight) const {
    std::vector<Quad> quads;
    const float scale = pixelHeight / kBakedHeight;
    float pen = 0.0f;  // baked pixels along the baseline
    for (char ch : text) {
        // Going through unsigned char keeps bytes above 127 from turning negative. Text is read
        // byte by byte, so a multi-byte character is not decoded as one.
        int c = static_cast<unsigned char>(ch);
        if (c < kFirstChar || c >= kFirstChar + kCharCount) c = '?';
        const Baked& g = glyphs_[static_cast<size_t>(c - kFirstChar)];
        // Whole pixels at the baked size keep the glyphs as crisp as they were baked.
        const float left = static_cast<float>(static_cast<int>(pen + g.min.x + 0.5f));
        // The pen itself stays unrounded so errors do not add up: advances of 7.4 with min.x 0 put
        // glyphs at 0, 7, 15 and 22. It moves before the test below, so a space still takes up
        // room.
        pen += g.advance;
        if (c == ' ') continue;
        const float width = g.max.x - g.min.x;
        // Flips y to point up, with the texture's v swapped to match. At scale 0.5, min.y -20 and
        // max.y 4 give a quad from -2 to 10 around the baseline.
        quads.push_back({{left * scale, -g.max.y * scale},
                         {(left + width) * scale, -g.min.y * scale},
                         {g.uvMin.x, g.uvMax.y},
                         {g.uvMax.x, g.uvMin.y}});
    }
    return quads;
}

}  // namespace engine
