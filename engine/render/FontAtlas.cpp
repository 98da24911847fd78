// Font baking and text layout (stb_truetype, compiled here as static functions so that it
// cannot clash with the other copies in the program).
#include "engine/render/FontAtlas.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/FontFiles.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<FontAtlas> FontAtlas::load() {
    const auto file = findDejaVuSans();
    if (!file) {
        Log::warning("debug text: DejaVu Sans not found (package fonts-dejavu-core); text is not drawn");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.empty() || stbtt_GetNumberOfFonts(ttf.data()) < 1) {
        Log::warning("debug text: {} is not a readable font; text is not drawn", file->string());
        return std::nullopt;
    }
    FontAtlas atlas;
    atlas.bitmap_.assign(static_cast<size_t>(kSize) * kSize, 0);
    atlas.glyphs_.assign(sizeof(stbtt_bakedchar) * kCharCount, 0);
    auto* glyphs = reinterpret_cast<stbtt_bakedchar*>(atlas.glyphs_.data());
    if (stbtt_BakeFontBitmap(ttf.data(), 0, kBakedHeight, atlas.bitmap_.data(), kSize, kSize, kFirstChar, kCharCount,
                             glyphs) == 0) {
        Log::warning("debug text: cannot bake {}; text is not drawn", file->string());
        return std::nullopt;
    }
    return atlas;
}

std::vector<FontAtlas::Quad> FontAtlas::layout(std::string_view text, float pixelHeight) const {
    std::vector<Quad> quads;
    const auto* glyphs = reinterpret_cast<const stbtt_bakedchar*>(glyphs_.data());
    const float scale = pixelHeight / kBakedHeight;
    float x = 0.0f, y = 0.0f;  // baked units, y down from the baseline
    for (char ch : text) {
        int c = static_cast<unsigned char>(ch);
        if (c < kFirstChar || c >= kFirstChar + kCharCount) c = '?';
        stbtt_aligned_quad q;
        stbtt_GetBakedQuad(glyphs, kSize, kSize, c - kFirstChar, &x, &y, &q, 1);
        if (c == ' ') continue;
        quads.push_back({{q.x0 * scale, -q.y1 * scale}, {q.x1 * scale, -q.y0 * scale}, {q.s0, q.t1}, {q.s1, q.t0}});
    }
    return quads;
}

}  // namespace engine
