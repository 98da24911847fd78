// The difficulty catalogue: rows, look-ups by key and by internal name, and their failures.
#include "opponents/KIDatabase.h"

#include <gtest/gtest.h>

#include "support/CatalogueFailure.h"

namespace {

using K = AvailableKis;

using testsupport::failureOf;

// Each expected row is checked three ways: its fields by position, then the two look-ups, which
// must lead from the key to the same folder and from the internal name back to the same key.
// Adding, moving or renaming a level therefore means changing this table too.
TEST(KIDatabase, RowsInTableOrder) {
    const struct {
        K key;
        const char* internal;
        const char* display;
        const char* folder;
        float price;
    } expected[] = {
        {K::EASY, "ki_easy", "Easy", "ki_specs_easy", 0},
        {K::MEDIUM, "ki_medium", "Medium", "ki_specs_medium", 500},
        {K::HARD, "ki_hard", "Hard", "ki_specs_hard", 5000},
        {K::EXTREME, "ki_extreme", "Extreme", "ki_specs_extreme", 20000},
        {K::IMPOSSIBLE, "ki_impossible", "Impossible", "ki_specs_impossible", 100000},
    };
    const auto rows = KIDatabase::GetAllKiInformations();
    // This has to stop the test: the loop runs to rows.size() and indexes expected with it, so an
    // extra row would read past the array.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].internal);
        EXPECT_EQ(rows[i].kiType, expected[i].key);
        EXPECT_EQ(rows[i].internalName, expected[i].internal);
        EXPECT_EQ(rows[i].displayName, expected[i].display);
        EXPECT_EQ(rows[i].specsFolderName, expected[i].folder);
        EXPECT_EQ(rows[i].unlockPrice, expected[i].price);
        EXPECT_EQ(KIDatabase::GetSpecsFolderName(expected[i].key), expected[i].folder);
        EXPECT_EQ(KIDatabase::GetKiTypeByInternalName(expected[i].internal), expected[i].key);
    }
}

// The first level is free and each harder one costs at least as much as the one before, so the
// menu never offers a harder level for less.
TEST(KIDatabase, UnlockPricesRiseWithTheLevel) {
    const auto rows = KIDatabase::GetAllKiInformations();
    // Stops here on an empty list, where front() would be undefined.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.front().unlockPrice, 0.0f);
    // Starts at 1 because each price is compared with the one before; equal prices pass.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].unlockPrice, rows[i - 1].unlockPrice) << i;
}

TEST(KIDatabase, FailuresNameTheKeyOrName) {
    // NOT_SELECTED is an enumerator without a row, so both look-ups by key must fail, and with the
    // same text.
    EXPECT_EQ(failureOf([] { KIDatabase::GetKiInformation(K::NOT_SELECTED); }), "Could not find ki NOT_SELECTED");
    EXPECT_EQ(failureOf([] { KIDatabase::GetSpecsFolderName(K::NOT_SELECTED); }), "Could not find ki NOT_SELECTED");
    // The name must match exactly: other case, the display name and a trailing space are all
    // refused. For the empty name the message ends right after its last space.
    for (const char* name : {"KI_HARD", "Hard", "ki_hard ", ""})
        EXPECT_EQ(failureOf([&] { KIDatabase::GetKiTypeByInternalName(name); }),
                  std::string("Could not find internalName ") + name);
}

}  // namespace
