// An opponent that could not drive is never built: a refused agent tuning asset stops its
// assembly and leaves nothing behind; a missing or refused policy, or a track without usable
// routes, stops it before its car is made, each with an error naming what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "opponents/MainKiSpecs.h"
#include "opponents/OpponentSetup.h"
#include "support/AssemblyFixture.h"
#include "unit/engine/storage/StorageTestSupport.h"
#include "vehicles/VehicleSpawner.h"

namespace {

namespace fs = std::filesystem;

class OpponentAssembly : public testsupport::AssemblyFixture {
protected:
    // Makes ML-KI/<sub> a real folder (of links to the game's files) where one file can be replaced.
    void replace(const std::string& sub, const std::string& file, const std::string& text) {
        const fs::path mlki = assetsFolder() / "assets" / "ML-KI";
        if (fs::is_symlink(mlki)) {
            const fs::path source = fs::read_symlink(mlki);
            fs::remove(mlki);
            fs::create_directory(mlki);
            for (const auto& entry : fs::directory_iterator(source)) fs::create_directory_symlink(entry.path(), mlki / entry.path().filename());
        }
        const fs::path folder = mlki / sub;
        if (fs::is_symlink(folder)) {
            const fs::path source = fs::read_symlink(folder);
            fs::remove(folder);
            fs::create_directory(folder);
            for (const auto& entry : fs::directory_iterator(source)) fs::create_symlink(entry.path(), folder / entry.path().filename());
        }
        fs::remove(folder / file);
        std::ofstream(folder / file) << text;
        engine::Resources::clearCache();
    }
    storage_test::LogCapture log_;
};

TEST_F(OpponentAssembly, ARefusedSpecificationBuildsNothing) {
    replace("Specifications", "EnemyKiV8Specs.json", R"({"distanceBetweenCheckpoints": 0})");
    EXPECT_THROW(VehicleSpawner::SpawnVehicle(AvailableVehicles::SmallBus, {0, 1, 0}, glm::quat(1, 0, 0, 0),
                                              RaceParticipant::Purpose::ENEMY_SINGLE_KI, AvailabeMaterials::BLUE, true,
                                              AvailableKis::HARD, AvailableMaps::Hills),
                 MainKiSpecsError);
    engine().runFrame();
    EXPECT_EQ(engine().findIncludingInactive("VehicleContainer: small_bus"), nullptr);
}

TEST_F(OpponentAssembly, NoPolicyOrNoRouteMeansNoOpponent) {
    EXPECT_TRUE(OpponentSetup::Prepare(AvailableMaps::Hills, RaceDirection::REVERSED, 3).has_value());
    replace("Brains", "KiBrains.json", R"({"MainKiMap005Dir1": "ML-KI/Brains/Nowhere"})");
    EXPECT_FALSE(OpponentSetup::Prepare(AvailableMaps::Hills, RaceDirection::REVERSED, 3).has_value());
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "Opponent 3: policy slot MainKiMap005Dir1 (ML-KI/Brains/Nowhere)"));
    for (int option = 0; option < 2; ++option)
        replace("Checkpoints", "checkpoints_Alpha_Map_006_direction0_option" + std::to_string(option) + "_json.json", "[]");
    EXPECT_FALSE(OpponentSetup::Prepare(AvailableMaps::Desert, RaceDirection::NORMAL, 4).has_value());
    EXPECT_TRUE(log_.contains(engine::LogLevel::Error, "Opponent 4: Desert direction 0 has no usable route option"));
}

}  // namespace
