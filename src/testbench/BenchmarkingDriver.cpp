#include "testbench/BenchmarkingDriver.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "prototypes/Benchmarking.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleSpawner.h"

namespace testbench {
namespace {

// The row whose tuning has the highest top speed forward.
AvailableVehicles fastestCar(float& topSpeed) {
    AvailableVehicles best = AvailableVehicles::CompactRallyCar;
    topSpeed = 0.0f;
    for (const auto& info : VehicleDatabase::GetAllVehicleInformations()) {
        const std::string path = "Vehicles/Models/" + info.vehicleInternalName + "/Specification";
        if (!engine::Resources::exists(path)) continue;
        const auto spec = engine::Resources::loadJson(path);
        const float speed = spec.value("maxSpeedForward", 0.0f);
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
    VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
        which, glm::vec3(0.0f, 0.5f, -400.0f), glm::quat(1, 0, 0, 0), RaceParticipant::Purpose::PLAYER_SINGLE,
        VehicleMaterialDatabase::AvailabeMaterials::BLUE, true, KIDatabase::AvailableKis::NOT_SELECTED,
        MapDatabase::AvailableMaps::NOT_SELECTED);
    if (car == nullptr) return;
    car->SetMode(VehicleMode::RACING);
    car_ = engine::ComponentRef<VehicleBaseControl>(car);
    engine::Log::info("Benchmarking {} (top speed {} m/s): hold W, then S", VehicleDatabase::GetInternalModelName(which),
                      topSpeed);
    if (engine::SceneObject* holder = engine().find(MainCameraControl::kObjectName))
        if (auto* camera = holder->getComponent<MainCameraControl>()) {
            camera->SetTarget(&car->object());
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
}

void BenchmarkingDriver::onFixedStep() {
    if (VehicleBaseControl* car = car_.get()) Benchmarking::BenchmarkVehicle(*car);
}

}  // namespace testbench
