// The track catalogue: rows, listing order, name look-ups and their failures, random draws and
// the optional track Specification asset.
#include "core/MapDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/CatalogueFailure.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "unit/engine/storage/StorageTestSupport.h"

namespace {

using M = AvailableMaps;

// Reduces rows to their keys, so that one comparison of lists checks membership, order and
// duplicates together.
std::vector<M> keysOf(const std::vector<MapInformation>& rows) {
    std::vector<M> keys;
    for (const auto& row : rows) keys.push_back(row.mapEnumRespresentation);
    return keys;
}

using testsupport::failureOf;

TEST(MapDatabase, KeysMapToSceneNamesAndBack) {
    const struct {
        M key;
        const char* scene;
        const char* display;
    } cases[] = {
        {M::Map_004, "Alpha_Map_004", "Alpha_Map_004"},     {M::Hills, "Alpha_Map_005", "Northern Hills"},
        {M::Port, "Alpha_Map_007", "Misty Port"},           {M::Desert, "Alpha_Map_006", "Dusty Desert"},
        {M::BrisasCircuit, "Alpha_Map_008", "Brisa's Circuit"}, {M::PellusCircuit, "Alpha_Map_009", "Pellu's Circuit"},
        {M::KiDemo, "Singleplayer_Demo_Alpha", "Singleplayer_Demo_Alpha"},
    };
    // Each row is checked in both directions, key to scene name and scene name to key, so a name
    // shared by two tracks would fail for one of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(MapDatabase::GetSceneName(c.key), c.scene);
        EXPECT_EQ(MapDatabase::GetMapInformation(c.key).mapDisplayName, c.display);
        EXPECT_EQ(MapDatabase::FindAvailableMapByInternalName(c.scene), c.key);
        // Compares addresses, not contents: both look-ups have to lead to the same catalogue row,
        // and a copy returned by either would fail.
        EXPECT_EQ(&MapDatabase::FindMapInformationByInternalName(c.scene), &MapDatabase::GetMapInformation(c.key));
    }
    EXPECT_EQ(MapDatabase::GetMapInformation(M::Hills).mapShowroomName, "Alpha_Map_005_Showroom");
    EXPECT_EQ(MapDatabase::GetMapInformation(M::PellusCircuit).description,
              "Pellu's circuit is fun and fast but may need some maintenance... Feel free to mow the lawn!");
    EXPECT_EQ(MapDatabase::GetMapInformation(M::KiDemo).mapShowroomName, "");
}

TEST(MapDatabase, ListingsKeepCatalogueOrder) {
    EXPECT_EQ(keysOf(MapDatabase::GetAllMapInformations()),
              (std::vector<M>{M::Map_004, M::Hills, M::Port, M::Desert, M::BrisasCircuit, M::PellusCircuit, M::KiDemo}));
    // Of the seven rows, five are listed as available: Map_004 and KiDemo drop out, and the rest
    // keep their relative order.
    EXPECT_EQ(keysOf(MapDatabase::GetAvailableMaps()),
              (std::vector<M>{M::Hills, M::Port, M::Desert, M::BrisasCircuit, M::PellusCircuit}));

    // This is a list of the test's own. Emptying it must not reach the catalogue, whose next
    // answer still has five rows.
    auto listed = MapDatabase::GetAvailableMaps();
    listed.clear();
    EXPECT_EQ(MapDatabase::GetAvailableMaps().size(), 5u);
}

TEST(MapDatabase, FailuresNameTheKeyOrName) {
    EXPECT_EQ(failureOf([] { MapDatabase::GetMapInformation(M::NOT_SELECTED); }), "Could not find map NOT_SELECTED");
    EXPECT_EQ(failureOf([] { MapDatabase::GetSceneName(M::NOT_SELECTED); }), "Could not find map NOT_SELECTED");
    EXPECT_EQ(failureOf([] { MapDatabase::GetSpecification(M::NOT_SELECTED); }), "Could not find map NOT_SELECTED");
    // 42 matches no key of the catalogue and has no name to print, so the message falls back to
    // the number.
    EXPECT_EQ(failureOf([] { MapDatabase::GetSceneName(static_cast<M>(42)); }), "Could not find map 42");
    // Near misses: other case, the display name instead of the scene name, a trailing space. The
    // look-up compares exactly and the message repeats the name unchanged.
    for (const char* name : {"alpha_map_005", "Northern Hills", "", "Alpha_Map_005 "}) {
        EXPECT_EQ(failureOf([&] { MapDatabase::FindAvailableMapByInternalName(name); }),
                  std::string("Could not find Available Map for ") + name);
        EXPECT_EQ(failureOf([&] { MapDatabase::FindMapInformationByInternalName(name); }),
                  std::string("Could not find Available Map for ") + name);
    }
}

TEST(MapDatabase, RandomMapIsAlwaysAReadyTrackAndReachesEach) {
    // A fixed seed keeps the draws the same on every run.
    engine::Random random(7);
    std::set<M> seen;
    for (int i = 0; i < 500; ++i) seen.insert(MapDatabase::GetRandomMap(random));
    // Equality checks two things: no draw fell outside the five available tracks, and none of the
    // five was missed in 500 draws.
    EXPECT_EQ(seen, (std::set<M>{M::Hills, M::Port, M::Desert, M::BrisasCircuit, M::PellusCircuit}));
}

// Points the global asset root at a scratch folder for one test, so the track's real assets play
// no part.
class MapSpecificationTest : public ::testing::Test {
protected:
    // The old root is saved in the initialiser list, before the body replaces it; assets_ is
    // declared first and so already exists when its path is used.
    MapSpecificationTest() : previousRoot_(engine::Resources::root()) { engine::Resources::setRoot(assets_.path()); }
    // The body runs before the members are destroyed, so the root no longer points at the scratch
    // folder when that goes.
    ~MapSpecificationTest() override { engine::Resources::setRoot(previousRoot_); }

    void write(const std::string& relative, const std::string& text) {
        // The folders must exist first, since a stream does not create them and would fail
        // silently. The temporary stream closes at the end of its statement, so the text is
        // written before the test reads it.
        const auto path = assets_.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    storage_test::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

// Nothing has been written here: a known track without the file gives an empty result, while an
// unknown key throws.
TEST_F(MapSpecificationTest, MissingAssetGivesNone) { EXPECT_FALSE(MapDatabase::GetSpecification(M::Hills)); }

TEST_F(MapSpecificationTest, AssetOverridesPresentFieldsAndKeepsDefaults) {
    write("Maps/Alpha_Map_007/Specification.json",
          R"({"displayName":"Misty Port","sceneName":"Alpha_Map_007",)"
          R"("aiEnemyPowerOverride":{"enabled":true,"maxSpeedForwardMultiplier":0.8}})");
    // The file sets the speed multiplier to 0.8 and leaves out the steering one, which therefore
    // keeps its default of 1. The identifier follows the scene name, not the display name.
    const auto specification = MapDatabase::GetSpecification(M::Port);
    ASSERT_TRUE(specification);
    EXPECT_EQ(specification->Identifier(), "Alpha_Map_007");
    EXPECT_TRUE(specification->aiEnemyPowerOverride.enabled);
    EXPECT_FLOAT_EQ(specification->aiEnemyPowerOverride.maxSpeedForwardMultiplier, 0.8f);
    EXPECT_FLOAT_EQ(specification->aiEnemyPowerOverride.maxSteeringAngleMultiplier, 1.0f);
}

TEST_F(MapSpecificationTest, BrokenAssetIsAnAssetError) {
    // Well-formed JSON, but a list where an object is needed. A file that is there and unusable
    // throws, so it cannot be mistaken for a missing one.
    write("Maps/Alpha_Map_005/Specification.json", "[1, 2]");
    EXPECT_THROW(MapDatabase::GetSpecification(M::Hills), engine::ResourceError);
}

}  // namespace
