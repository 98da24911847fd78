// Font loading, metrics and glyph rasterisation. stb_truetype is compiled here as static
// functions, so it cannot clash with the copy the debug-text font uses.
#include "engine/ui/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {

std::atomic<uint32_t> nextFontId{1};

const stbtt_fontinfo* infoOf(const std::vector<uint8_t>& bytes) {
    return reinterpret_cast<const stbtt_fontinfo*>(bytes.data());
}

}  // namespace

Font::~Font() = default;

std::shared_ptr<Font> Font::fallback() {
    static const std::shared_ptr<Font> font = [] {
        std::shared_ptr<Font> f(new Font());
        f->id_ = nextFontId++;
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::defaultFont() {
    static const std::shared_ptr<Font> font = [] {
        const auto file = findDejaVuSans();
        std::shared_ptr<Font> f = file ? load(*file) : nullptr;
        if (!f) {
            Log::warning("interface text: DejaVu Sans not found (package fonts-dejavu-core); text is laid out but not drawn");
            return fallback();
        }
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (ttf.size() < 12 || stbtt_GetNumberOfFonts(ttf.data()) < 1) {
        Log::warning("interface text: {} is not a readable font", file.string());
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->ttf_ = std::move(ttf);
    f->info_.assign(sizeof(stbtt_fontinfo), 0);
    auto* info = reinterpret_cast<stbtt_fontinfo*>(f->info_.data());
    const int offset = stbtt_GetFontOffsetForIndex(f->ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(info, f->ttf_.data(), offset)) {
        Log::warning("interface text: {} is not a readable font", file.string());
        return nullptr;
    }
    f->emScale_ = stbtt_ScaleForMappingEmToPixels(info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    f->ascent_ = ascent * f->emScale_;
    f->descent_ = descent * f->emScale_;
    f->lineGap_ = gap * f->emScale_;
    f->id_ = nextFontId++;
    return f;
}

int Font::glyphIndex(char32_t cp) const {
    if (ttf_.empty()) return 0;
    return stbtt_FindGlyphIndex(infoOf(info_), static_cast<int>(cp));
}

bool Font::hasGlyph(char32_t cp) const { return ttf_.empty() ? cp < 0x80 : glyphIndex(cp) != 0; }

float Font::advance(char32_t cp, float size) const {
    if (ttf_.empty()) return (cp == U' ' ? 0.3f : 0.55f) * size;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(infoOf(info_), glyphIndex(cp), &adv, &lsb);
    return adv * emScale_ * size;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    if (ttf_.empty()) return 0.0f;
    return stbtt_GetGlyphKernAdvance(infoOf(info_), glyphIndex(left), glyphIndex(right)) * emScale_ * size;
}

Font::Glyph Font::glyph(char32_t cp, float size, float pixelsPerUnit) const {
    Glyph g;
    if (ttf_.empty() || cp == U' ' || cp == U'\n' || cp == U'\t') return g;
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 512);
    const uint64_t key = (static_cast<uint64_t>(id_) << 42) | (static_cast<uint64_t>(pixelSize) << 22) |
                         static_cast<uint64_t>(cp & 0x3FFFFF);
    const int index = glyphIndex(cp);
    const float scale = emScale_ * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(infoOf(info_), index, scale, scale, &x0, &y0, &x1, &y1);
    GlyphAtlas& atlas = GlyphAtlas::shared();
    const GlyphAtlas::Entry* found = atlas.find(key);
    GlyphAtlas::Entry entry;
    if (found) {
        entry = *found;
    } else {
        const int w = x1 - x0, h = y1 - y0;
        std::vector<uint8_t> bitmap(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)));
        if (w > 0 && h > 0) stbtt_MakeGlyphBitmap(infoOf(info_), bitmap.data(), w, h, w, scale, scale, index);
        entry = atlas.add(key, w, h, bitmap.data());
    }
    if (entry.empty) return g;
    // Box in pixels (y down from the baseline) back to local units, y up.
    const float toUnits = (size / static_cast<float>(pixelSize));
    g.min = {x0 * toUnits, -y1 * toUnits};
    g.max = {x1 * toUnits, -y0 * toUnits};
    g.uvMin = entry.uvMin;
    g.uvMax = entry.uvMax;
    g.visible = true;
    return g;
}

}  // namespace engine
