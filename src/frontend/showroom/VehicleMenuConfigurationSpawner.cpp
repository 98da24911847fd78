/*
 * Fills, repaints and empties two car slots, one for the main player and one for the opponent. A
 * change of model destroys the old car, builds the new one, stores it in the slot and moves its
 * label. A car built while no showroom scene is active gets a kinematic body, and the frame update
 * releases it once one is. The cars are kept across scene changes, so this component has to
 * destroy them itself.
 */
#include "frontend/showroom/VehicleMenuConfigurationSpawner.h"

#include <exception>

#include "core/MapDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "frontend/showroom/VehicleShworoomTextController.h"
#include "vehicles/VehicleBaseControl_ShowRoomVersion.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleInformation.h"
#include "vehicles/VehicleSpawner.h"

namespace {

// An empty slot never counts as the same model, so a request for it always leads to a build. The
// paint is not compared.
bool sameModel(const VehicleBaseControl_ShowRoomVersion* car, const VehicleInformation& row) {
    return car != nullptr && car->vehicleModel == row.vehicleEnumRespresentation;
}

// Prefers the car's own body reference and otherwise searches its container. The result is null
// for a null car or when no body is found, so callers test it.
engine::RigidBody* bodyOf(VehicleBaseControl_ShowRoomVersion* car) {
    if (!car) return nullptr;
    if (car->rigidbody) return car->rigidbody;
    return car->container ? car->container->getComponentInChildren<engine::RigidBody>(true) : nullptr;
}

}  // namespace

// True when the active scene's name equals the showroom name of some map row. Rows with an empty
// showroom name are skipped, so they cannot match a scene without a name.
bool VehicleMenuConfigurationSpawner::ShowroomStands() const {
    const engine::Scene* active = engine().scenes().activeScene();
    if (!active) return false;
    for (const MapInformation& row : MapDatabase::GetAllMapInformations())
        if (!row.mapShowroomName.empty() && row.mapShowroomName == active->name()) return true;
    return false;
}

// Returns null both when the spawner throws and when it yields no car. The callers store that
// null, which leaves the slot empty.
VehicleBaseControl_ShowRoomVersion* VehicleMenuConfigurationSpawner::Build(const VehicleInformation& row,
                                                                           AvailabeMaterials material,
                                                                           const glm::vec3& position) {
    VehicleBaseControl_ShowRoomVersion* car = nullptr;
    try {
        // The quaternion is given as w, x, y, z, so this is the identity: the car spawns unturned.
        car = VehicleSpawner::SpawnVehicle_ShowRoomVersion(row.vehicleEnumRespresentation, position,
                                                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f), material, true);
    } catch (const std::exception& e) {
        // A car that cannot be built leaves the stage empty; the menu itself must go on.
        engine::Log::error("VehicleMenuConfigurationSpawner: the car {} could not be built: {}", row.vehicleInternalName,
                           e.what());
        return nullptr;
    }
    if (!car) return nullptr;
    if (car->container) car->container->keepAcrossScenes();
    // Until a stage stands under it the car would fall through the empty world.
    if (!ShowroomStands())
        if (engine::RigidBody* body = bodyOf(car)) body->setKinematic(true);
    return car;
}

// Destroys the car but leaves the slot's reference alone, so each caller overwrites or resets the
// slot afterwards.
void VehicleMenuConfigurationSpawner::Release(VehicleBaseControl_ShowRoomVersion* car) {
    if (car) car->Destroy();
}

// A request for the model already on stage returns early and ignores the material; a new paint on
// the same car goes through ChangeMaterialOfMainPlayer.
void VehicleMenuConfigurationSpawner::ChangeVehicleOfMainPlayer(const VehicleInformation& selectedVehicle,
                                                                AvailabeMaterials selectedMaterial) {
    if (sameModel(vehicleMainPlayer.get(), selectedVehicle)) {
        engine::Log::info("VehicleMenuConfigurationSpawner: Same Vehicle no need to reload it");
        return;
    }
    // The old car goes before the new one is built, so two never share the spawn point. If the
    // build fails the slot is null, and asking for the same model again makes a new attempt.
    Release(vehicleMainPlayer.get());
    vehicleMainPlayer = Build(selectedVehicle, selectedMaterial, spawnPositionMainPlayer);
    if (_vehicleShworoomTextController) _vehicleShworoomTextController->AdjustMainPlayerTextHeight(selectedVehicle.showroomTextPosition);
}

// Works like the main player's version, except for the label's offset. With the main car at x 0
// and this one at x 3, the label's x is the row's value plus 3, while its height is the row's own.
void VehicleMenuConfigurationSpawner::ChangeVehicleOfMultiplayerEnemy(const VehicleInformation& selectedVehicle,
                                                                      AvailabeMaterials selectedMaterial) {
    if (sameModel(vehicleMultiplayerEnemy.get(), selectedVehicle)) return;
    Release(vehicleMultiplayerEnemy.get());
    vehicleMultiplayerEnemy = Build(selectedVehicle, selectedMaterial, spawnPositionMultiplayerEnemy);
    // The label stands over this car: the row's label point, moved across to the car's place.
    if (_vehicleShworoomTextController)
        _vehicleShworoomTextController->AdjustEnemyTextHeight(
            selectedVehicle.showroomTextPosition +
            glm::vec3(spawnPositionMultiplayerEnemy.x - spawnPositionMainPlayer.x, 0.0f,
                      spawnPositionMultiplayerEnemy.z - spawnPositionMainPlayer.z));
}

// Paints only a car that exists. With an empty slot the material is logged as an error and not
// remembered for a later build.
void VehicleMenuConfigurationSpawner::ChangeMaterialOfMainPlayer(AvailabeMaterials material) {
    if (VehicleBaseControl_ShowRoomVersion* car = vehicleMainPlayer.get()) car->SetMaterial(material);
    else engine::Log::error("Vehicle doesn't exist");
}

void VehicleMenuConfigurationSpawner::ChangeMaterialOfMultiplayerEnemy(AvailabeMaterials material) {
    if (VehicleBaseControl_ShowRoomVersion* car = vehicleMultiplayerEnemy.get()) car->SetMaterial(material);
    else engine::Log::error("Vehicle doesn't exist");
}

// Goes through the usual change, so if the slot already holds this model nothing happens and its
// current paint stays.
void VehicleMenuConfigurationSpawner::ShowMultiplayerEnemy() {
    ChangeVehicleOfMultiplayerEnemy(VehicleDatabase::GetVehicleInformation(VehicleDatabase::AvailableVehicles::CompactRallyCar),
                                    AvailabeMaterials::RED);
}

void VehicleMenuConfigurationSpawner::HideMultiplayerEnemy() {
    Release(vehicleMultiplayerEnemy.get());
    // Without the reset the slot would still refer to the destroyed car.
    vehicleMultiplayerEnemy.reset();
}

void VehicleMenuConfigurationSpawner::onFrame() {
    // Checked each frame, because the showroom can become active at any time after the build.
    // Empty slots and cars without a body drop out through the null result of bodyOf.
    if (ShowroomStands())
        for (VehicleBaseControl_ShowRoomVersion* car : {vehicleMainPlayer.get(), vehicleMultiplayerEnemy.get()})
            if (engine::RigidBody* body = bodyOf(car); body && body->isKinematic()) body->setKinematic(false);
    // The shortcuts act when the key is let go, and are skipped when the engine has no input
    // system.
    if (const engine::Input* input = engine().findSystem<engine::Input>()) {
        if (input->getKeyUp(engine::Key::C)) ShowMultiplayerEnemy();
        if (input->getKeyUp(engine::Key::H)) HideMultiplayerEnemy();
    }
}

void VehicleMenuConfigurationSpawner::onDestroy() {
    Release(vehicleMainPlayer.get());
    Release(vehicleMultiplayerEnemy.get());
    vehicleMainPlayer.reset();
    vehicleMultiplayerEnemy.reset();
}
