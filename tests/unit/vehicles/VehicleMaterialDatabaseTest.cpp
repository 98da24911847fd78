// The paint catalogue: listing order, look-ups and their failures, and the random paint draw.
#include "vehicles/VehicleMaterialDatabase.h"

#include <gtest/gtest.h>

#include <set>

#include "support/CatalogueFailure.h"
#include "engine/core/Random.h"

namespace {

using P = AvailabeMaterials;

using testsupport::failureOf;

// The expected table is walked by index, so it pins the order of the rows as well as their
// content. Black and DarkGreen are the rows whose internal and display names differ, which catches
// a look-up that returns one for the other.
TEST(VehicleMaterialDatabase, RowsListRedFirstThoughTheEnumStartsWithBlue) {
    const struct {
        P key;
        const char* internal;
        const char* display;
    } expected[] = {
        {P::RED, "Red", "Red"},          {P::PINK, "Pink", "Pink"},       {P::SILVER, "Silver", "Silver"},
        {P::GOLD, "Gold", "Gold"},       {P::YELLOW, "Yellow", "Yellow"}, {P::LIME, "Lime", "Lime"},
        {P::BLACK, "Black", "Midnight Black"}, {P::GREEN_DARK, "DarkGreen", "Green"}, {P::BLUE, "Blue", "Blue"},
        {P::WHITE, "White", "White"},
    };
    const auto rows = VehicleMaterialDatabase::GetAllMaterialInformations();
    const auto offered = VehicleMaterialDatabase::GetAllMaterialInformationsAvailableForUser();
    // Both sizes are asserted rather than expected, because the loop below indexes all three
    // tables with the same i.
    ASSERT_EQ(rows.size(), std::size(expected));
    ASSERT_EQ(offered.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].internal);
        EXPECT_EQ(rows[i].materialEnumRepresentation, expected[i].key);
        EXPECT_EQ(offered[i].materialEnumRepresentation, expected[i].key);
        EXPECT_EQ(rows[i].materialInternalName, expected[i].internal);
        EXPECT_EQ(rows[i].materialDisplayName, expected[i].display);
        EXPECT_TRUE(rows[i].availableForUser);
        EXPECT_EQ(VehicleMaterialDatabase::GetMaterialName(expected[i].key), expected[i].internal);
        EXPECT_EQ(VehicleMaterialDatabase::FindAvailableMaterialFromString(expected[i].internal), expected[i].key);
        EXPECT_EQ(VehicleMaterialDatabase::GetMaterialInformationByInternalName(expected[i].internal).materialDisplayName,
                  expected[i].display);
    }
}

// The cast makes a key that no row holds, and the message must carry its number because such a key
// has no name to print.
TEST(VehicleMaterialDatabase, FailuresNameTheKeyOrName) {
    EXPECT_EQ(failureOf([] { VehicleMaterialDatabase::GetMaterialName(static_cast<P>(10)); }),
              "Could not find material 10");
    // "red" fails because the look-up is case-sensitive, and "Midnight Black" because it is a
    // display name while both look-ups take the internal one.
    for (const char* name : {"red", "Midnight Black", ""}) {
        EXPECT_EQ(failureOf([&] { VehicleMaterialDatabase::GetMaterialInformationByInternalName(name); }),
                  std::string("Could not find material for ") + name);
        EXPECT_EQ(failureOf([&] { VehicleMaterialDatabase::FindAvailableMaterialFromString(name); }),
                  std::string("Could not find Availabe Material for ") + name);
    }
}

// The fixed seed makes the thousand draws repeat from run to run.
TEST(VehicleMaterialDatabase, RandomPaintReachesAllTen) {
    engine::Random random(3);
    // The set sorts by enum value, so its first and last elements are the lowest and highest paint
    // drawn. Ten distinct values from BLUE to GOLD also show that no draw left that range.
    std::set<P> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(VehicleMaterialDatabase::GetRandomMaterial(random));
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(*seen.begin(), P::BLUE);
    EXPECT_EQ(*seen.rbegin(), P::GOLD);
}

}  // namespace
