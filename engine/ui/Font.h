// A font for interface text: metrics for layout, and glyphs rasterised (TrueTypeFont) into the
// shared atlas at the pixel size they show. The default font is DejaVu Sans, looked up
// at run time ($TILTRALLY_FONT, else fonts/truetype/dejavu/DejaVuSans.ttf under $XDG_DATA_DIRS,
// default /usr/local/share:/usr/share). Without it the default font is a fallback of plain
// metrics that draws nothing, so layouts and tests keep working without the font package.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TrueTypeFont.h"

namespace engine {

class Font {
public:
    struct Glyph {
        glm::vec2 min{0.0f}, max{0.0f};  // local units from the pen on the baseline, y up
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        bool visible = false;
    };

    ~Font();

    static std::shared_ptr<Font> defaultFont();
    // Null (with a logged warning) when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::filesystem::path& file);
    static std::shared_ptr<Font> fallback();

    bool hasOutlines() const { return outlines_ != nullptr; }
    bool hasGlyph(char32_t codePoint) const;

    // Metrics for a font size in local units (the em size).
    float ascent(float size) const { return ascent_ * size; }
    float descent(float size) const { return descent_ * size; }  // negative: below the baseline
    float lineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }
    float advance(char32_t codePoint, float size) const;
    float kerning(char32_t left, char32_t right, float size) const;

    // The glyph of `codePoint` at `size` local units drawn at `pixelsPerUnit` screen pixels per unit.
    Glyph glyph(char32_t codePoint, float size, float pixelsPerUnit) const;

private:
    Font() = default;
    int glyphIndex(char32_t codePoint) const;

    std::unique_ptr<TrueTypeFont> outlines_;  // none: the fallback's plain metrics
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;  // fractions of an em
    uint32_t id_ = 0;            // part of the atlas key
};

}  // namespace engine
