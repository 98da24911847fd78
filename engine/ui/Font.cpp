// Font loading, metrics and the interface's glyph cache over the shared atlas.
#include "engine/ui/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>


#include "engine/core/FontFiles.h"
#include "engine/core/Log.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {
namespace {

// Ids go into the glyph cache key, so two fonts must not share one.
std::atomic<uint32_t> nextFontId{1};

}  // namespace

Font::~Font() = default;

// A font without outlines: advance() estimates widths so layout still works, and glyph() returns
// before touching the atlas.
std::shared_ptr<Font> Font::fallback() {
    static const std::shared_ptr<Font> font = [] {
        std::shared_ptr<Font> f(new Font());
        f->id_ = nextFontId++;
        return f;
    }();
    return font;
}

std::shared_ptr<Font> Font::defaultFont() {
    // The static initialiser runs once, so the search, and its warning on failure, are not
    // repeated.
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
    std::string error;
    auto outlines = TrueTypeFont::load(file, error);
    if (!outlines) {
        Log::warning("interface text: {}", error);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    // The metrics must be copied before outlines is moved from.
    f->ascent_ = outlines->ascent();
    f->descent_ = outlines->descent();
    f->lineGap_ = outlines->lineGap();
    f->outlines_ = std::move(outlines);
    f->id_ = nextFontId++;
    return f;
}

int Font::glyphIndex(char32_t cp) const { return outlines_ ? outlines_->glyphIndex(cp) : 0; }

// Index 0 is TrueType's missing-glyph slot. Without outlines, ASCII counts as present.
bool Font::hasGlyph(char32_t cp) const { return outlines_ ? glyphIndex(cp) != 0 : cp < 0x80; }

float Font::advance(char32_t cp, float size) const {
    // At size 20 a space takes 6 units and any other character 11.
    if (!outlines_) return (cp == U' ' ? 0.3f : 0.55f) * size;
    return outlines_->advance(glyphIndex(cp)) * size;
}

float Font::kerning(char32_t left, char32_t right, float size) const {
    if (!outlines_) return 0.0f;
    return outlines_->kerning(glyphIndex(left), glyphIndex(right)) * size;
}

Font::Glyph Font::glyph(char32_t cp, float size, float pixelsPerUnit) const {
    Glyph g;
    if (!outlines_ || cp == U' ' || cp == U'\n' || cp == U'\t') return g;
    // Size 24 at 1.5 pixels per unit rasterises at 36; sizes that round to the same whole number
    // share one cached bitmap.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * pixelsPerUnit)), 1, 512);
    // Bits 0-21 hold the code point, 22-41 the pixel size and 42 up the font id. The clamp to 512
    // keeps the size within its field.
    const uint64_t key = (static_cast<uint64_t>(id_) << 42) | (static_cast<uint64_t>(pixelSize) << 22) |
                         static_cast<uint64_t>(cp & 0x3FFFFF);
    GlyphAtlas& atlas = GlyphAtlas::shared();
    const GlyphAtlas::Entry* found = atlas.find(key);
    // The box is needed for every draw, the coverage only the first time.
    const int index = glyphIndex(cp);
    const TrueTypeFont::Bitmap box = outlines_->box(index, static_cast<float>(pixelSize));
    GlyphAtlas::Entry entry;
    if (found) {
        entry = *found;
    } else {
        const TrueTypeFont::Bitmap bitmap = outlines_->rasterise(index, static_cast<float>(pixelSize));
        entry = atlas.add(key, bitmap.width(), bitmap.height(), bitmap.alpha.data());
    }
    const int x0 = box.x0, y0 = box.y0, x1 = box.x1, y1 = box.y1;
    if (entry.empty) return g;
    // Box in pixels (y down from the baseline) back to local units, y up.
    const float toUnits = (size / static_cast<float>(pixelSize));
    // y changes sign, so the box's bottom y1 becomes the minimum. At size 24 and pixelSize 36, y0
    // -27 and y1 6 give y from -4 to 18.
    g.min = {x0 * toUnits, -y1 * toUnits};
    g.max = {x1 * toUnits, -y0 * toUnits};
    g.uvMin = entry.uvMin;
    g.uvMax = entry.uvMax;
    g.visible = true;
    return g;
}

}  // namespace engine
