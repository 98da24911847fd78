/*
 * Does all its work in one pass of onStart. A missing camera object, camera control or car only
 * skips the camera hand-over.
 */
#include "testbench/TEST_SingleplayerCreator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "vehicles/MainCameraControl.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleSpawner.h"

void TEST_SingleplayerCreator::onStart() {
    const engine::Transform& t = object().transform();
    VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
        VehicleDatabase::AvailableVehicles::CompactRallyCar, t.position(), t.rotation(),
        RaceParticipant::Purpose::PLAYER_SINGLE, VehicleMaterialDatabase::AvailabeMaterials::RED, true,
        KIDatabase::AvailableKis::NOT_SELECTED, MapDatabase::AvailableMaps::NOT_SELECTED);
    if (engine::SceneObject* holder = engine().resolve(_camera))
        if (auto* camera = holder->getComponent<MainCameraControl>(); camera && car) {
            camera->SetTarget(&car->object());
            camera->SetCameraMode(RaceCameraMode::FOLLOW_TARGET_SMOOTH);
        }
    // Comes last and runs even without a car or camera; t refers to this object's transform, so
    // nothing may use it afterwards.
    object().destroy();
}
