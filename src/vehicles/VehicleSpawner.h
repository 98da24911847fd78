// Assembles a car at run time: the generic cage, the model folder's chassis, combined body, lights
// and wheels or propeller, the paint, the physics layer and the control component the purpose
// calls for. Used only through its static operations.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/MapDatabase.h"
#include "core/RaceParticipant.h"
#include "engine/core/Component.h"
#include "opponents/KIDatabase.h"
#include "vehicles/VehicleDatabase.h"
#include "vehicles/VehicleMaterialDatabase.h"

class Vehicle;
class VehicleBaseControl;
class VehicleBaseControl_ShowRoomVersion;
class EnemyControlKi;
namespace engine {
struct Material;
class SceneObject;
}  // namespace engine

class VehicleSpawner : public engine::Component {
public:
    // The control of a new car under a container "VehicleContainer: <model>", in mode RACING (the
    // caller sets the mode and the participant). Null, with an error logged, for an invalid
    // purpose. Throws VehicleAssemblyError for a missing chassis, combined body or lights, or a
    // purpose whose control this build lacks, CatalogueError for a car or paint without table row,
    // engine::ResourceError for other missing parts. Whatever fails leaves nothing in the scene.
    static VehicleBaseControl* SpawnVehicle(VehicleDatabase::AvailableVehicles vehicleSelection,
                                            const glm::vec3& position, const glm::quat& rotation,
                                            RaceParticipant::Purpose purpose,
                                            VehicleMaterialDatabase::AvailabeMaterials materialSelection,
                                            bool addSound, KIDatabase::AvailableKis ki, MapDatabase::AvailableMaps map);

    // The showroom's car: chassis and wheels (or propeller) in the paint, the combined model and
    // the lights switched off, layer "Player", mode STANDING; no sound (addSound is not read), no
    // participant, no agent. Throws CatalogueError for a car or paint without table row and
    // engine::ResourceError for a missing part; whatever fails leaves nothing in the scene.
    static VehicleBaseControl_ShowRoomVersion* SpawnVehicle_ShowRoomVersion(
        VehicleDatabase::AvailableVehicles vehicleSelection, const glm::vec3& position, const glm::quat& rotation,
        VehicleMaterialDatabase::AvailabeMaterials materialSelection, bool addSound);

    // Gives a race car its engine, skid and boost sounds on the cage root, heard through the
    // mixer group of the purpose ("Player" for the local player's car, else "Enemies").
    static void AddCarSounds(engine::SceneObject& vehicleGO, VehicleBaseControl& vehicle, RaceParticipant::Purpose purpose);

    // Puts the cage root, its "PhysicsModel", the chassis and the combined body on "Player" or "Enemy".
    static void AssignLayers(engine::SceneObject& vehicle, engine::SceneObject* chassis, engine::SceneObject* total,
                             bool isPlayer);
    // Finds the wheel pivots and fits the model's wheels (or the airplane's propeller) with the material.
    static void PrepareWheels(engine::SceneObject& visibleVehicle, Vehicle& vehicle, const std::string& internalName,
                              const std::shared_ptr<engine::Material>& wheelMaterial);
    // Stores the emitters found by name and stops them with their children, particles cleared.
    static void Prepare_ParticleEffects(engine::SceneObject& visibleVehicle, Vehicle& vehicle);

    // The training agent: its template under the car's container, MainKiTraining on it, the car's
    // mlWrapper pointing to it; no model (the trainer's policy drives it).
    static void CreateEnemyKIV8(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                                engine::SceneObject& vehicleContainer);
    // The race opponent's KI system object under the container, its agent on "AV8_ML-Wrapper".
    static void CreateEnemyKI(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                              engine::SceneObject& vehicleContainer);
    // The recovery agent's object beside the car, with its LostKI (purpose LOST_KI only).
    static void CreateLostKI(const glm::vec3& position, const glm::quat& rotation, EnemyControlKi& control,
                             engine::SceneObject& vehicleContainer);

    // "Vehicles/Models/<internalName>/<part>".
    static std::string ModelPath(const std::string& internalName, const std::string& part);

private:
    static VehicleBaseControl* Assemble(engine::SceneObject& container, VehicleDatabase::AvailableVehicles vehicleSelection,
                                        const std::string& internalName, const glm::vec3& position,
                                        const glm::quat& rotation, RaceParticipant::Purpose purpose,
                                        VehicleMaterialDatabase::AvailabeMaterials materialSelection,
                                        KIDatabase::AvailableKis ki, MapDatabase::AvailableMaps map);
};
