// The numbers of numbered scene elements: checkpoint sensors, grid slots, camera ride points.
#include <gtest/gtest.h>

#include "core/NumberedName.h"

TEST(NumberedName, TakesOnlyOneUnderscoreAndANonNegativeInteger) {
    EXPECT_EQ(NumberAfterUnderscore("Checkpoint_12"), 12);
    EXPECT_EQ(NumberAfterUnderscore("StartPosition_0"), 0);
    for (const char* bad : {"Checkpoint", "Checkpoint_", "Checkpoint_x", "Checkpoint_-1", "Checkpoint_+1", "Checkpoint_1a",
                            "Checkpoint_A_1", "Checkpoint_ 1", "Checkpoint_99999999999"})
        EXPECT_FALSE(NumberAfterUnderscore(bad).has_value()) << bad;
}
