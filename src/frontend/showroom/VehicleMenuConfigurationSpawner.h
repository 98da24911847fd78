// The cars on the showroom stage behind the menu: the player's choice and, in multiplayer, the
// other player's, each rebuilt when the model changes and repainted in place when only the paint
// does. The cars outlive the showroom scenes (a track change swaps the stage under them) and die
// with this component, that is with the menu scene.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "vehicles/AvailabeMaterials.h"

class VehicleBaseControl_ShowRoomVersion;
class VehicleInformation;
class VehicleShworoomTextController;

class VehicleMenuConfigurationSpawner : public engine::Component {
public:
    static constexpr const char* kObjectName = "VehicleMenuConfigurationSpawner";

    engine::ComponentRef<VehicleBaseControl_ShowRoomVersion> vehicleMainPlayer, vehicleMultiplayerEnemy;
    engine::ComponentRef<VehicleShworoomTextController> _vehicleShworoomTextController;
    glm::vec3 spawnPositionMainPlayer{0.0f, 1.0f, 0.0f};       // metres
    glm::vec3 spawnPositionMultiplayerEnemy{0.0f, 1.0f, 0.0f};  // metres

    void ChangeVehicleOfMainPlayer(const VehicleInformation& selectedVehicle, AvailabeMaterials selectedMaterial);
    void ChangeVehicleOfMultiplayerEnemy(const VehicleInformation& selectedVehicle, AvailabeMaterials selectedMaterial);
    void ChangeMaterialOfMainPlayer(AvailabeMaterials material);
    void ChangeMaterialOfMultiplayerEnemy(AvailabeMaterials material);
    // A placeholder for the other player's car until its choice arrives: the rally car in red.
    void ShowMultiplayerEnemy();
    void HideMultiplayerEnemy();

    // The C and H keys show and hide the second car (test shortcuts); a car built before any
    // showroom stands waits in place until a stage is under it.
    void onFrame() override;
    void onDestroy() override;

private:
    VehicleBaseControl_ShowRoomVersion* Build(const VehicleInformation& row, AvailabeMaterials material,
                                              const glm::vec3& position);
    void Release(VehicleBaseControl_ShowRoomVersion* car);
    bool ShowroomStands() const;
};
