// One TrueType font file read with stb_truetype: metrics and glyph bitmaps. The one rasteriser of
// the program: the interface's fonts and the debug-text atlas both draw their glyphs through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TrueTypeFont {
public:
    // A glyph's coverage: `alpha` is width x height bytes, row 0 at the top; the box is in pixels
    // from the pen on the baseline, y down (x0, y0 top left; x1, y1 bottom right).
    struct Bitmap {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::vector<uint8_t> alpha;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };

    ~TrueTypeFont();
    // Null, with `error` set, when the file is missing, too short or not a font.
    static std::unique_ptr<TrueTypeFont> load(const std::filesystem::path& file, std::string& error);

    // Vertical metrics in ems (descent negative: below the baseline).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }

    // 0 when the font has no glyph for the code point (it then draws its "missing" glyph).
    int glyphIndex(char32_t codePoint) const;
    float advance(int glyph) const;             // ems
    float kerning(int left, int right) const;   // ems
    // The glyph's box alone (no coverage), and the box with its coverage.
    Bitmap box(int glyph, float pixelsPerEm) const;
    Bitmap rasterise(int glyph, float pixelsPerEm) const;

private:
    TrueTypeFont() = default;
    std::vector<uint8_t> ttf_;
    std::vector<uint8_t> info_;  // stbtt_fontinfo, kept opaque here
    float emScale_ = 1.0f;       // font units to one em
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
};

}  // namespace engine
