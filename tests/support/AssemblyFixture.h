// A physics world with the game's content registered and an assets folder that is the game's own
// except for the car models: every model of the car table is the small fixture car "test_car",
// so assembly and race scenes can be tested apart from the real cars' tuning.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "core/GameBoot.h"
#include "core/User.h"
#include "engine/core/Resources.h"
#include "engine/storage/DataFolder.h"
#include "support/PhysicsFixture.h"
#include "vehicles/VehicleDatabase.h"

namespace testsupport {

class AssemblyFixture : public PhysicsFixture {
protected:
    AssemblyFixture() {
        namespace fs = std::filesystem;
        static std::atomic<unsigned> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("tiltrally-assembly-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder_);
        const fs::path fixtures(TILTRALLY_TEST_FIXTURES);
        const fs::path gameAssets = fixtures.parent_path().parent_path() / "assets";
        fs::create_directories(folder_ / "assets" / "Vehicles" / "Models");
        for (const auto& entry : fs::directory_iterator(gameAssets))
            if (entry.path().filename() != "Vehicles") fs::create_directory_symlink(entry.path(), folder_ / "assets" / entry.path().filename());
        for (const VehicleInformation& row : VehicleDatabase::GetAllVehicleInformations())
            fs::create_directory_symlink(fixtures / "vehicles" / "Vehicles" / "Models" / "test_car",
                                         folder_ / "assets" / "Vehicles" / "Models" / row.vehicleInternalName);
        fs::create_directories(folder_ / "data");
        engine::storage::DataFolder::setOverride(folder_ / "data");
        User::DiscardInstance();

        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(folder_ / "assets");
        engine::Resources::clearCache();
        game::registerGameContent();
    }
    ~AssemblyFixture() override {
        engine::Resources::setRoot(previousRoot_);
        engine::Resources::clearCache();
        User::DiscardInstance();
        engine::storage::DataFolder::clearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::filesystem::path& assetsFolder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path previousRoot_;
};

}  // namespace testsupport
