/*
 * Spawns a player car, switches it to racing mode and has the race camera follow it. The car is
 * returned whether or not a camera was found; null comes back only when the spawn gave none.
 */
#include "testbench/TestCarSpawn.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleSpawner.h"

namespace testbench {

VehicleBaseControl* spawnPlayerTestCar(AvailableVehicles which, const glm::vec3& position, const glm::quat& rotation) {
    VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
        which, position, rotation, RaceParticipant::Purpose::PLAYER_SINGLE, VehicleMaterialDatabase::AvailabeMaterials::BLUE,
        true, KIDatabase::AvailableKis::NOT_SELECTED, MapDatabase::AvailableMaps::NOT_SELECTED);
    if (car == nullptr) return nullptr;
    car->SetMode(VehicleMode::RACING);
    // The camera is found by its object's name in the current engine, so callers need not pass
    // one.
    if (engine::SceneObject* holder = engine::Engine::current().find(MainCameraControl::kObjectName))
        if (auto* camera = holder->getComponent<MainCameraControl>()) {
            camera->SetTarget(&car->object());
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
    return car;
}

}  // namespace testbench
