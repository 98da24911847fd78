/*
 * Reads the specification of each row in the vehicle table to find a car, spawns it at start and
 * hands it to the benchmark on every fixed step. The reference set by onStart links the two: it
 * stays empty if the spawn gives no car, and the steps then do nothing.
 */
#include "testbench/BenchmarkingDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "prototypes/Benchmarking.h"
#include "testbench/TestCarSpawn.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleDatabase.h"

namespace testbench {
namespace {

// The row whose tuning has the highest top speed forward.
AvailableVehicles fastestCar(float& topSpeed) {
    // This row, with a top speed of 0, is the answer when no specification holds a positive
    // maxSpeedForward.
    AvailableVehicles best = AvailableVehicles::CompactRallyCar;
    topSpeed = 0.0f;
    for (const auto& info : VehicleDatabase::GetAllVehicleInformations()) {
        const std::string path = "Vehicles/Models/" + info.vehicleInternalName + "/Specification";
        if (!engine::Resources::exists(path)) continue;
        const auto spec = engine::Resources::loadJson(path);
        const float speed = spec.value("maxSpeedForward", 0.0f);
        // The strict comparison keeps the earlier of equal rows: speeds of 50, 60 and 60 choose
        // the second row.
        if (speed > topSpeed) {
            topSpeed = speed;
            best = info.vehicleEnumRespresentation;
        }
    }
    return best;
}

}  // namespace

void BenchmarkingDriver::onStart() {
    Benchmarking::Reset();
    float topSpeed = 0.0f;
    const AvailableVehicles which = fastestCar(topSpeed);
    VehicleBaseControl* car = spawnPlayerTestCar(which, glm::vec3(0.0f, 0.5f, -400.0f), glm::quat(1, 0, 0, 0));
    if (car == nullptr) return;
    car_ = engine::ComponentRef<VehicleBaseControl>(car);
    engine::Log::info("Benchmarking {} (top speed {} m/s): hold W, then S", VehicleDatabase::GetInternalModelName(which),
                      topSpeed);
}

void BenchmarkingDriver::onFixedStep() {
    if (VehicleBaseControl* car = car_.get()) Benchmarking::BenchmarkVehicle(*car);
}

}  // namespace testbench
