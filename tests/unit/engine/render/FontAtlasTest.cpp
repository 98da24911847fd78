// The debug-text atlas baked on the interface's rasteriser: every printable character has its
// coverage in the bitmap, and a line lays out left to right at the asked height.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/FontFiles.h"
#include "engine/render/FontAtlas.h"

namespace {

TEST(FontAtlas, LinesLayOutLeftToRightAtTheAskedHeightWithTheirGlyphsBaked) {
    if (!engine::findDejaVuSans()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto atlas = engine::FontAtlas::load();
    ASSERT_TRUE(atlas.has_value());

    const auto quads = atlas->layout("Hi W", 32.0f);
    ASSERT_EQ(quads.size(), 3u) << "a space advances the pen but draws nothing";
    for (size_t i = 1; i < quads.size(); ++i) EXPECT_GT(quads[i].min.x, quads[i - 1].min.x);
    EXPECT_GT(quads[2].min.x - quads[1].max.x, 4.0f) << "the space between 'i' and 'W'";
    // Capitals stand on the baseline and reach about three quarters of the height.
    EXPECT_NEAR(quads[0].min.y, 0.0f, 1.0f);
    EXPECT_GT(quads[0].max.y, 18.0f);
    EXPECT_LT(quads[0].max.y, 30.0f);

    // Half the height, half the size.
    const auto small = atlas->layout("H", 16.0f);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_NEAR(small[0].max.y, quads[0].max.y / 2.0f, 0.6f);

    // Each glyph's rectangle of the bitmap holds its coverage; uvs count down from the top row.
    const auto& bitmap = atlas->bitmap();
    for (const auto& q : quads) {
        EXPECT_LT(q.uvMax.y, q.uvMin.y);
        const int x0 = static_cast<int>(q.uvMin.x * engine::FontAtlas::kSize);
        const int x1 = static_cast<int>(q.uvMax.x * engine::FontAtlas::kSize);
        const int y0 = static_cast<int>(q.uvMax.y * engine::FontAtlas::kSize);
        const int y1 = static_cast<int>(q.uvMin.y * engine::FontAtlas::kSize);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += bitmap[static_cast<size_t>(y) * engine::FontAtlas::kSize + x] > 128;
        EXPECT_GT(covered, 20);
    }

    // Outside printable ASCII a character shows as '?'.
    const auto unknown = atlas->layout("\xC3\xA9", 32.0f);
    const auto question = atlas->layout("?", 32.0f);
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
}

}  // namespace
