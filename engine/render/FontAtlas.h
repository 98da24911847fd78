// Glyphs of DejaVu Sans baked into one alpha bitmap (through TrueTypeFont) for debug text. The font is
// looked up as $TILTRALLY_FONT, else fonts/truetype/dejavu/DejaVuSans.ttf under $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class FontAtlas {
public:
    static constexpr int kSize = 512;            // bitmap pixels per side
    static constexpr float kBakedHeight = 32.0f;  // pixels; drawn text scales from this
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 95;         // printable ASCII

    struct Quad {
        glm::vec2 min, max;      // pixels, y up, relative to the text origin
        glm::vec2 uvMin, uvMax;  // uv y down (row 0 at the top of the bitmap)
    };

    // Nullopt (with a logged warning) when the font file is missing or unreadable.
    static std::optional<FontAtlas> load();

    const std::vector<uint8_t>& bitmap() const { return bitmap_; }
    // Quads of a text line at `pixelHeight`; characters outside printable ASCII show as '?'.
    std::vector<Quad> layout(std::string_view text, float pixelHeight) const;

private:
    struct Baked {
        glm::vec2 min{0.0f}, max{0.0f};      // pixels from the pen, y down
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // top left, bottom right
        float advance = 0.0f;                // pixels
    };
    std::vector<uint8_t> bitmap_;
    std::vector<Baked> glyphs_;  // kCharCount, from kFirstChar
};

}  // namespace engine
