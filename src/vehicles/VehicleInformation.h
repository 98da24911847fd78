// One row of the car catalogue.
#pragma once

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "vehicles/AvailableVehicles.h"

class VehicleInformation {
public:
    VehicleInformation(AvailableVehicles vehicleEnumRespresentation, std::string vehicleInternalName,
                       std::string vehicleDisplayName, bool availableForUser, glm::vec3 showroomTextPosition)
        : vehicleEnumRespresentation(vehicleEnumRespresentation),
          vehicleInternalName(std::move(vehicleInternalName)),
          vehicleDisplayName(std::move(vehicleDisplayName)),
          availableForUser(availableForUser),
          showroomTextPosition(showroomTextPosition) {}

    AvailableVehicles vehicleEnumRespresentation;
    // The model's resource folder under "Vehicles/Models/".
    std::string vehicleInternalName;
    std::string vehicleDisplayName;
    // Offered in the game: the menu and the choice of opponent cars use only such rows.
    bool availableForUser;
    // Where the showroom puts the car's name label, in metres from the car.
    glm::vec3 showroomTextPosition;
};
