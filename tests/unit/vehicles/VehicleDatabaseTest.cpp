// The car catalogue: rows, look-ups and their failures, and the random car draw.
#include "vehicles/VehicleDatabase.h"

#include <gtest/gtest.h>

#include <set>

#include "support/CatalogueFailure.h"
#include "engine/core/Random.h"

namespace {

using V = AvailableVehicles;

using testsupport::failureOf;

// Pins the car catalogue's contents and its look-ups in both directions, from key to name and from
// name to key. The first test walks the whole table and sends each row's key and internal name
// back through the look-up functions. The second captures the failure messages for keys and names
// without a row, and the last draws random cars from a seeded generator.
TEST(VehicleDatabase, RowsInTableOrder) {
    const struct {
        V key;
        const char* internal;
        const char* display;
        bool offered;
        glm::vec3 label;
    } expected[] = {
        {V::KI_Car, "ki_car", "KI Car", false, {0.03f, 1.91f, -0.31f}},
        {V::CompactRallyCar, "compact_rally_car", "Rally Car", true, {0.03f, 1.91f, -0.31f}},
        {V::LuxuryLimousine, "luxury_limousine", "Limusine", true, {0, 1.91f, -0.43f}},
        {V::SmallBus, "small_bus", "Hippie Bus", true, {-0.02f, 2.86f, -0.18f}},
        {V::Airplane, "airplane", "Airplane", true, {0, 2.7f, 0.3f}},
        {V::DesertBuggy, "desert_buggy", "Desert Buggy", true, {0, 1.91f, 0}},
        {V::SteampunkCar, "steampunk_car", "Steampunk", true, {0, 2.4f, -0.68f}},
        {V::Forklift, "forklift", "Forklift", true, {0, 2.6f, 0}},
        {V::LevitatingCar, "levitating_car", "Levitating Car", true, {0, 2.3f, -0.37f}},
    };
    const auto rows = VehicleDatabase::GetAllVehicleInformations();
    // Stops the test on a size mismatch, because the loop below indexes expected by the row
    // number.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].internal);
        EXPECT_EQ(rows[i].vehicleEnumRespresentation, expected[i].key);
        EXPECT_EQ(rows[i].vehicleInternalName, expected[i].internal);
        EXPECT_EQ(rows[i].vehicleDisplayName, expected[i].display);
        EXPECT_EQ(rows[i].availableForUser, expected[i].offered);
        EXPECT_EQ(rows[i].showroomTextPosition, expected[i].label);
        EXPECT_EQ(VehicleDatabase::GetInternalModelName(expected[i].key), expected[i].internal);
        EXPECT_EQ(VehicleDatabase::FindAvailableVehicleFromString(expected[i].internal), expected[i].key);
        // Compares addresses, not contents: both look-ups must return a reference to the same
        // stored row.
        EXPECT_EQ(&VehicleDatabase::FindVehicleInformationByInternalName(expected[i].internal),
                  &VehicleDatabase::GetVehicleInformation(expected[i].key));
    }
}

TEST(VehicleDatabase, FailuresNameTheKeyOrName) {
    // No space after "vehicle": the message is the game's own.
    EXPECT_EQ(failureOf([] { VehicleDatabase::GetVehicleInformation(static_cast<V>(9)); }), "Could not find vehicle9");
    EXPECT_EQ(failureOf([] { VehicleDatabase::GetInternalModelName(static_cast<V>(-1)); }),
              "Could not find vehicle-1");
    // Wrong case, a display name and an empty name all fail, so only an exact internal name
    // matches.
    for (const char* name : {"Compact_Rally_Car", "Rally Car", ""}) {
        EXPECT_EQ(failureOf([&] { VehicleDatabase::FindVehicleInformationByInternalName(name); }),
                  std::string("Could not find Available Vehicle for ") + name);
        EXPECT_EQ(failureOf([&] { VehicleDatabase::FindAvailableVehicleFromString(name); }),
                  std::string("Could not find Available Vehicle for ") + name);
    }
}

TEST(VehicleDatabase, RandomCarIsNeverTheOpponentModelAndReachesEveryOther) {
    // The fixed seed repeats the same draws on each run, so the result can't change by chance.
    engine::Random random(11);
    std::set<V> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(VehicleDatabase::GetRandomVehicle(random));
    EXPECT_FALSE(seen.count(V::KI_Car));
    // Nine rows less the opponent model leave eight; an even draw would give each about 125 of the
    // 1000.
    EXPECT_EQ(seen.size(), 8u);
}

}  // namespace
