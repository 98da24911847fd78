// Breaking text into lines and placing its glyphs.
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// Turns a UTF-8 string into positioned glyphs. `make` decodes the text, cuts it into paragraphs at
// line feeds, has `wrapParagraph` split each one where wrapping applies, and then places the
// collected lines by alignment. `widthOf` measures both for breaking and for aligning, so the two
// agree on how wide a line is. `preferredWidth` runs the same path with wrapping off and an empty
// rectangle.
struct Line {
    std::vector<char32_t> chars;
};

// Sums advances plus the kerning between neighbours. Trimmed spaces add neither their advance nor
// the kerning before them.
float widthOf(const Font& font, const std::vector<char32_t>& chars, float size, bool trimTrailing) {
    size_t end = chars.size();
    if (trimTrailing)
        while (end > 0 && chars[end - 1] == U' ') --end;
    float w = 0.0f;
    for (size_t i = 0; i < end; ++i) {
        w += font.advance(chars[i], size);
        if (i + 1 < end) w += font.kerning(chars[i], chars[i + 1], size);
    }
    return w;
}

// Splits one paragraph (no '\n') into lines no wider than `maxWidth`.
void wrapParagraph(const Font& font, const std::vector<char32_t>& para, float size, float maxWidth,
                   std::vector<Line>& out) {
    Line line;
    size_t i = 0;
    while (i < para.size()) {
        // The next word with the spaces after it.
        size_t end = i;
        while (end < para.size() && para[end] != U' ') ++end;
        while (end < para.size() && para[end] == U' ') ++end;
        std::vector<char32_t> word(para.begin() + static_cast<std::ptrdiff_t>(i),
                                   para.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<char32_t> joined = line.chars;
        joined.insert(joined.end(), word.begin(), word.end());
        // Spaces at the end do not count, so a word that fits is not pushed down by the space
        // after it. With characters 1 wide and a limit of 10, "hello big " measures 9 and stays,
        // while adding "world" makes 15 and breaks.
        if (widthOf(font, joined, size, true) <= maxWidth || line.chars.empty()) {
            if (line.chars.empty() && widthOf(font, word, size, true) > maxWidth) {
                // A word wider than the rectangle: as many characters per line as fit (at least one).
                for (char32_t c : word) {
                    std::vector<char32_t> next = line.chars;
                    next.push_back(c);
                    // A space never starts a line here; it hangs over the end of the current one.
                    // The check for an empty line guarantees progress even when a single character
                    // is too wide: at a limit of 3, "abcdefg" becomes "abc", "def", "g".
                    if (!line.chars.empty() && c != U' ' && widthOf(font, next, size, true) > maxWidth) {
                        out.push_back(line);
                        line.chars = {c};
                    } else {
                        line.chars = std::move(next);
                    }
                }
            } else {
                line.chars = std::move(joined);
            }
        } else {
            // Start a new line and try the word again there.
            out.push_back(line);
            // `i` stays on the same word. The now empty line makes the outer condition true on the
            // next pass, so the word is placed there, whole or split, and the loop cannot repeat
            // forever.
            line.chars.clear();
            continue;
        }
        i = end;
    }
    // Runs for an empty paragraph too, which is how a blank line keeps its height.
    out.push_back(line);
}

}  // namespace

TextLayout TextLayout::make(const Font& font, std::string_view text, const TextStyle& style, const UiRect& rect) {
    TextLayout result;
    const float size = std::max(style.fontSize, 0.0f);
    const std::vector<char32_t> all = utf8::decode(text);
    std::vector<Line> lines;
    std::vector<char32_t> para;
    auto endParagraph = [&] {
        // A rectangle without width gives nothing to wrap against, so the paragraph stays on one
        // line.
        if (style.wrap && rect.size.x > 0.0f)
            wrapParagraph(font, para, size, rect.size.x, lines);
        else
            lines.push_back({para});
        para.clear();
    };
    for (char32_t c : all) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            endParagraph();
            continue;
        }
        para.push_back(c == U'\t' ? U' ' : c);
    }
    // The last paragraph has no line feed to end it. Empty text therefore yields one line, and
    // "a\n" yields two.
    endParagraph();

    const float lineHeight = font.lineHeight(size) * style.lineSpacing;
    result.height = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(style.alignment);
    // The nine anchors are numbered row by row: MiddleRight is 5, which gives column 2 and row 1.
    const int column = a % 3, row = a / 3;
    float top = rect.max().y;  // upper
    if (row == 1) top = rect.centre().y + result.height * 0.5f;
    if (row == 2) top = rect.min.y + result.height;

    for (size_t li = 0; li < lines.size(); ++li) {
        const auto& chars = lines[li].chars;
        // Aligned by the trimmed width, so trailing spaces do not shift centred or right-aligned
        // text, though they still get glyphs below.
        const float w = widthOf(font, chars, size, true);
        result.lineWidths.push_back(w);
        result.width = std::max(result.width, w);
        float x = rect.min.x;
        if (column == 1) x = rect.centre().x - w * 0.5f;
        if (column == 2) x = rect.max().x - w;
        // y grows upwards: the first baseline lies one ascent below the top, and each further line
        // one line height lower.
        const float baseline = top - lineHeight * static_cast<float>(li) - font.ascent(size);
        for (size_t i = 0; i < chars.size(); ++i) {
            result.glyphs.push_back({chars[i], {x, baseline}, static_cast<int>(li)});
            x += font.advance(chars[i], size);
            // The same advance and kerning as in `widthOf`; if they differed, lines would no
            // longer end where the alignment expects.
            if (i + 1 < chars.size()) x += font.kerning(chars[i], chars[i + 1], size);
        }
    }
    return result;
}

float TextLayout::preferredWidth(const Font& font, std::string_view text, float fontSize) {
    TextStyle style;
    style.fontSize = fontSize;
    style.wrap = false;
    return make(font, text, style, UiRect{}).width;
}

}  // namespace engine
