// The seeded generator: same seed, same sequence; ranges stay in bounds.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

TEST(RandomTest, SameSeedSameSequenceAndRangesInBounds) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint64_t x = a.nextU64();
        EXPECT_EQ(x, b.nextU64());
        differs |= x != c.nextU64();
        const int r = a.range(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 4);
        b.range(-3, 4);
        const float f = a.range(1.5f, 2.5f);
        EXPECT_GE(f, 1.5f);
        EXPECT_LE(f, 2.5f);
        b.range(1.5f, 2.5f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.range(5, 5), 5);  // an empty range gives its lower end
}

// Pinned: every seeded race (grids, names, tuning draws) follows from these numbers, so a change to
// the generator or its range mappings changes every recorded race and must be made on purpose.
TEST(RandomTest, TheFirstOutputsOfASeedArePinned) {
    engine::Random r(42);
    EXPECT_EQ(r.nextU64(), 1546998764402558742ull);
    EXPECT_EQ(r.nextU64(), 6990951692964543102ull);
    EXPECT_EQ(r.nextU64(), 12544586762248559009ull);
    EXPECT_EQ(r.range(0, 6), 5);
    EXPECT_EQ(r.range(-3, 4), 1);
    EXPECT_EQ(r.range(10, 1000), 334);
    EXPECT_FLOAT_EQ(r.range(1.5f, 2.5f), 2.21925855f);
    EXPECT_FLOAT_EQ(r.value(), 0.850008428f);
    EXPECT_DOUBLE_EQ(r.nextDouble(), 0.76137438100576338);
    r.reseed(42);
    EXPECT_EQ(r.nextU64(), 1546998764402558742ull);  // reseeding starts the sequence again
}
