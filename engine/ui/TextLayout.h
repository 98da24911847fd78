// Line breaking and placement of a UTF-8 text in a rectangle: '\n' breaks lines, word wrap
// breaks at spaces (a word wider than the rectangle breaks between characters), nine
// alignments, a line spacing factor. The same layout serves drawing, preferred sizes and tests.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};

struct TextStyle {
    float fontSize = 32.0f;  // em size, local units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // false: lines run past the rectangle
    float lineSpacing = 1.0f;
};

struct TextLayout {
    struct PlacedGlyph {
        char32_t codePoint;
        glm::vec2 pen;  // baseline origin, local units
        int line;
    };
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;  // without trailing spaces
    float width = 0.0f;             // the widest line
    float height = 0.0f;            // lines x line height
    int lineCount() const { return static_cast<int>(lineWidths.size()); }

    static TextLayout make(const Font& font, std::string_view text, const TextStyle& style, const UiRect& rect);
    // The width of the widest line without wrapping.
    static float preferredWidth(const Font& font, std::string_view text, float fontSize);
};

}  // namespace engine
