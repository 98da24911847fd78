/*
 * Registers a builder that spawns the car and hangs its container under the template's root, so
 * the spawning belongs to building the template and not to registering it.
 */
#include "testbench/DemoCar.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "testbench/TestEnvironmentManagement.h"
#include "vehicles/VehicleBaseControl.h"
#include "vehicles/VehicleSpawner.h"

void registerDemoCarTemplate() {
    engine::Resources::registerTemplate(TestEnvironmentManagement::kDemoCarResource, [](engine::SceneObject& root) {
        VehicleBaseControl* car = VehicleSpawner::SpawnVehicle(
            VehicleDatabase::AvailableVehicles::CompactRallyCar, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
            RaceParticipant::Purpose::PLAYER_SINGLE, VehicleMaterialDatabase::AvailabeMaterials::RED, true,
            KIDatabase::AvailableKis::NOT_SELECTED, MapDatabase::AvailableMaps::NOT_SELECTED);
        // If the spawn gives no car or no container, nothing is attached to the root.
        if (car != nullptr && car->container != nullptr) car->container->setParent(&root, false);
    });
}
