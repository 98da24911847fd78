// The committed tuning of every car and difficulty level loads through the strict loaders and
// stays inside what the driving model keeps stable: thrust of 4 to 6 m/s² per kilogram so the
// top speed settles at maxSpeedForward, boosted speeds under 80 m/s, plausible masses and angles.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "opponents/KIDatabase.h"
#include "vehicles/VehicleAssets.h"
#include "vehicles/VehicleDatabase.h"

namespace {

class CarTuningAssets : public ::testing::Test {
protected:
    CarTuningAssets() {
        previousRoot_ = engine::Resources::root();
        engine::Resources::setRoot(TILTRALLY_CARGEN_ASSETS_DIR);
    }
    ~CarTuningAssets() override { engine::Resources::setRoot(previousRoot_); }

    static Specification_RawData tuning(const std::string& folder) {
        return VehicleAssets::LoadSpecification(VehicleAssets::AssetPath(folder, "Specification"), "missing " + folder);
    }
    static void expectDrivable(const Specification_RawData& s) {
        const float thrustPerKg = s.maxAccelerationForceForward / s.mass;  // m/s²
        EXPECT_GE(thrustPerKg, 4.0f);
        EXPECT_LE(thrustPerKg, 6.0f);
        EXPECT_LT(s.maxSpeedForward, 50.0f);
        EXPECT_LT(s.maxSpeedForward * 1.5f * 1.02f, 80.0f) << "a boosted opponent at its best draw";
        EXPECT_GT(s.maxSpeedForward, s.maxSpeedBackward);
        EXPECT_GE(s.mass, 600.0f);
        EXPECT_LE(s.mass, 3000.0f);
        // Brakes stop harder than the engine pulls.
        EXPECT_GT(s.maxBrakingForce, s.maxAccelerationForceForward);
        for (float angle : {s.maxSteeringAngle_DEG, s.maxDriftAngle_DEG}) {
            EXPECT_GE(angle, 25.0f);
            EXPECT_LE(angle, 40.0f);
        }
    }

private:
    std::filesystem::path previousRoot_;
};

TEST_F(CarTuningAssets, EveryCarIsDrivableAndDistinct) {
    std::set<std::vector<float>> seen;
    for (const auto& car : VehicleDatabase::GetAllVehicleInformations()) {
        const std::string& name = car.vehicleInternalName;
        SCOPED_TRACE(name);
        const auto s = tuning(name);
        expectDrivable(s);
        EXPECT_TRUE(seen.insert({s.maxSpeedForward, s.maxAccelerationForceForward, s.mass, s.maxSteeringAngle_DEG})
                        .second)
            << "drives like another car";
        // Lean springs step once per frame: an inertia above the damping term keeps them from ringing.
        for (float inertia : {s.visualLeanAngle_Side_Inertia, s.visualLeanAngle_Forward_Inertia}) EXPECT_GT(inertia, 60.0f);
        EXPECT_LT(s.cameraOffsetHorizontal, 0.0f) << "the camera sits behind the car";

        const auto shown = VehicleAssets::LoadShowroomSpecs(VehicleAssets::AssetPath(name, "ShowroomSpecification"), "missing");
        EXPECT_FALSE(shown.description.empty());
        EXPECT_FLOAT_EQ(shown.mass, s.mass);
        // The flying models hover: milder penalties off the road.
        const bool flies = car.vehicleEnumRespresentation == AvailableVehicles::Airplane ||
                           car.vehicleEnumRespresentation == AvailableVehicles::LevitatingCar;
        EXPECT_EQ(s.levitating, flies);
    }
    // The first car is free, the others cost coins.
    EXPECT_EQ(VehicleAssets::LoadShowroomSpecs(VehicleAssets::AssetPath("compact_rally_car", "ShowroomSpecification"), "")
                  .price,
              0.0f);
    EXPECT_GT(VehicleAssets::LoadShowroomSpecs(VehicleAssets::AssetPath("levitating_car", "ShowroomSpecification"), "")
                  .price,
              0.0f);
}

TEST_F(CarTuningAssets, DifficultyLevelsRiseInPace) {
    float lastSpeed = 0.0f, lastThrust = 0.0f, lastSteering = 0.0f;
    for (const auto& level : KIDatabase::GetAllKiInformations()) {
        SCOPED_TRACE(level.specsFolderName);
        const auto s = tuning(level.specsFolderName);
        expectDrivable(s);
        EXPECT_GT(s.maxSpeedForward, lastSpeed);
        EXPECT_GT(s.maxAccelerationForceForward, lastThrust);
        EXPECT_GT(s.steeringStrengthGeneral, lastSteering);
        lastSpeed = s.maxSpeedForward;
        lastThrust = s.maxAccelerationForceForward;
        lastSteering = s.steeringStrengthGeneral;
    }
}

}  // namespace
