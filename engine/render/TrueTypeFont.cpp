// stb_truetype is compiled here, once for the whole program. The packaged ImGui library of the
// developer panels calls the font and rectangle packers of the system stb library too, and its
// font packer needs the rectangle packer compiled before it, from the same headers (else its
// packing context is one the rectangle packer cannot read and the panels' font atlas fails).
#include "engine/render/TrueTypeFont.h"

#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

const stbtt_fontinfo* infoOf(const std::vector<uint8_t>& bytes) {
    return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

}  // namespace

TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The table directory alone is 12 bytes; stb_truetype reads it unchecked.
    if (ttf.size() < 12 || stbtt_GetNumberOfFonts(ttf.data()) < 1) {
        error = file.string() + " is not a readable font";
        return nullptr;
    }
    std::unique_ptr<TrueTypeFont> f(new TrueTypeFont());
    f->ttf_ = std::move(ttf);
    f->info_.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(f->info_.data());
    const int offset = stbtt_GetFontOffsetForIndex(f->ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, f->ttf_.data(), offset)) {
        error = file.string() + " is not a readable font";
        return nullptr;
    }
    f->emScale_ = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    f->ascent_ = ascent * f->emScale_;
    f->descent_ = descent * f->emScale_;
    f->lineGap_ = gap * f->emScale_;
    return f;
}

int TrueTypeFont::glyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(infoOf(info_), static_cast<int>(codePoint));
}

float TrueTypeFont::advance(int glyph) const {
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(infoOf(info_), glyph, &adv, &lsb);
    return adv * emScale_;
}

float TrueTypeFont::kerning(int left, int right) const {
    return stbtt_GetGlyphKernAdvance(infoOf(info_), left, right) * emScale_;
}

TrueTypeFont::Bitmap TrueTypeFont::box(int glyph, float pixelsPerEm) const {
    Bitmap b;
    const float scale = emScale_ * pixelsPerEm;
    stbtt_GetGlyphBitmapBox(infoOf(info_), glyph, scale, scale, &b.x0, &b.y0, &b.x1, &b.y1);
    // A glyph without outline (a space) has an empty box at the pen.
    if (b.width() <= 0 || b.height() <= 0) {
        b.x1 = b.x0;
        b.y1 = b.y0;
    }
    return b;
}

TrueTypeFont::Bitmap TrueTypeFont::rasterise(int glyph, float pixelsPerEm) const {
    Bitmap b = box(glyph, pixelsPerEm);
    const int w = b.width(), h = b.height();
    if (w == 0 || h == 0) return b;
    const float scale = emScale_ * pixelsPerEm;
    b.alpha.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(infoOf(info_), b.alpha.data(), w, h, w, scale, scale, glyph);
    return b;
}

}  // namespace engine
