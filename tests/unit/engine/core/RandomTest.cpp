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
