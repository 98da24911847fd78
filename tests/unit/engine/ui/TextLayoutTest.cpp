// Text layout metrics: preferred width, line breaking, alignment, UTF-8, and the fallback font.
#include <gtest/gtest.h>

#include "engine/core/FontFiles.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "unit/engine/ui/UiFixture.h"

namespace {

using engine::Font;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextStyle;
using engine::UiRect;

// Measures text and lays it out in lines, first by direct calls on TextLayout, then through a Text
// component whose quads come from the interface's draw list. Checks on real glyphs take their font
// from here. The result is null where DejaVu Sans is not found, so callers test it and leave or
// pass over that part. Exact positions and widths are asserted on the fallback font, whose fixed
// metrics do not depend on the machine.
std::shared_ptr<Font> dejaVu() {
    auto file = engine::findDejaVuSans();
    return file ? Font::load(*file) : nullptr;
}

TEST(TextLayout, PreferredWidthGrowsWithTextAndSizeAndIgnoresNewlines) {
    // A null entry is passed over rather than skipping the test, so the fallback is still measured
    // without DejaVu Sans. Its "Place" is 5 * 0.55 * 32 = 88 wide.
    for (auto font : {dejaVu(), Font::fallback()}) {
        if (!font) continue;
        const float one = TextLayout::preferredWidth(*font, "Place", 32.0f);
        EXPECT_GT(one, 32.0f);
        EXPECT_NEAR(TextLayout::preferredWidth(*font, "Place", 64.0f), one * 2.0f, 0.01f);
        EXPECT_GT(TextLayout::preferredWidth(*font, "1. Place", 32.0f), one);
        // The widest line counts, trailing spaces do not.
        EXPECT_NEAR(TextLayout::preferredWidth(*font, "ab\nPlace  ", 32.0f), one, 0.01f);
        EXPECT_EQ(TextLayout::preferredWidth(*font, "", 32.0f), 0.0f);
    }
}

TEST(TextLayout, WrapsAtSpacesAndBreaksWordsWiderThanTheRectangle) {
    auto font = dejaVu();
    if (!font) GTEST_SKIP() << "DejaVu Sans not installed";
    TextStyle style;
    style.fontSize = 20.0f;
    const float word = TextLayout::preferredWidth(*font, "Tournament", 20.0f);
    // One and a half words wide: one word fits, two with a space do not, and a double word without
    // a space needs two pieces.
    const UiRect rect{{0, 0}, {word * 1.5f, 200}};

    // Captures style by reference, so switching wrap below changes what the next call lays out.
    auto lines = [&](const char* text) { return TextLayout::make(*font, text, style, rect).lineCount(); };
    EXPECT_EQ(lines("Tournament"), 1);
    EXPECT_EQ(lines("Tournament Tournament"), 2);
    EXPECT_EQ(lines("Tournament\n\nTournament"), 3);  // an empty line in between
    EXPECT_EQ(lines("TournamentTournament"), 2);     // one long word, cut between characters
    style.wrap = false;
    EXPECT_EQ(lines("Tournament Tournament"), 1);
    // Wrapping has to be on again here, or the layout below would be a single line wider than the
    // rectangle.
    style.wrap = true;

    const auto layout = TextLayout::make(*font, "Tournament Tournament", style, rect);
    for (float w : layout.lineWidths) EXPECT_LE(w, rect.size.x);
    EXPECT_NEAR(layout.height, font->lineHeight(20.0f) * 2.0f, 1e-3f);
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    auto font = Font::fallback();  // plain metrics: 0.55 em per character, 0.8 ascent, 0.2 descent
    TextStyle style;
    style.fontSize = 10.0f;
    const UiRect rect{{0, 0}, {100, 50}};
    struct Case {
        TextAnchor anchor;
        glm::vec2 firstPen;
    };
    // "ab" is 11 wide; one line is 10 tall with its baseline 8 below its top.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 42}},     {TextAnchor::UpperCenter, {44.5f, 42}},
        {TextAnchor::UpperRight, {89, 42}},   {TextAnchor::MiddleLeft, {0, 22}},
        {TextAnchor::MiddleCenter, {44.5f, 22}}, {TextAnchor::LowerRight, {89, 2}},
    };
    // y grows upward from the rectangle's bottom. MiddleCenter: the 10 tall block has its top at
    // 25 + 5 = 30 and its baseline at 30 - 8 = 22; x starts at (100 - 11) / 2 = 44.5. LowerRight:
    // the top is at 10, the baseline at 2, and x at 100 - 11 = 89.
    for (const Case& c : cases) {
        style.alignment = c.anchor;
        const auto layout = TextLayout::make(*font, "ab", style, rect);
        // Stops the test on a wrong count, since glyphs[0] is read next.
        ASSERT_EQ(layout.glyphs.size(), 2u);
        EXPECT_NEAR(layout.glyphs[0].pen.x, c.firstPen.x, 1e-4f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.glyphs[0].pen.y, c.firstPen.y, 1e-4f) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, MultiByteTextCountsCharactersNotBytes) {
    auto font = Font::fallback();
    // The fallback gives every character the same width: "Jürgen" is six of them, not seven bytes.
    EXPECT_NEAR(TextLayout::preferredWidth(*font, "J\xC3\xBCrgen", 10.0f), 6 * 5.5f, 1e-4f);
    auto real = dejaVu();
    // Returns instead of skipping, because the fallback half has already been checked.
    if (!real) return;
    EXPECT_TRUE(real->hasGlyph(U'\u00FC'));
    EXPECT_GT(TextLayout::preferredWidth(*real, "\xC3\xBC", 32.0f), 0.0f);
}

// Adds nothing to the fixture but a suite name of its own.
class TextFixture : public testsupport::UiFixture {};

TEST_F(TextFixture, TextGlyphsStayInsideTheirRectangle) {
    auto font = dejaVu();
    if (!font) GTEST_SKIP() << "DejaVu Sans not installed";
    auto& canvas = makeCanvas();
    auto& r = makeRect(canvas.object(), "Label", glm::vec2(0.5f), glm::vec2(0.0f), {300, 100});
    auto& text = r.object().addComponent<engine::Text>();
    text.font = font;
    text.style.fontSize = 40.0f;
    text.style.alignment = TextAnchor::MiddleCenter;
    text.setText("3. Place");
    const auto& list = ui.buildDrawList(engine());
    ASSERT_EQ(list.quadCount(), 7u);  // eight characters, one a space
    for (const auto& v : list.vertices) {
        // The label is 300 x 100 around the screen centre (960, 540), so x must lie in 810..1110
        // and y in 490..590.
        EXPECT_GE(v.position.x, 960 - 150);
        EXPECT_LE(v.position.x, 960 + 150);
        EXPECT_GE(v.position.y, 540 - 50);
        EXPECT_LE(v.position.y, 540 + 50);
    }
    EXPECT_LT(text.preferredWidth(), 300.0f);
}

}  // namespace
