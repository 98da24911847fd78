// The static catalogue of the drivable car models. Its order is the order of every listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vehicles/AvailableVehicles.h"
#include "vehicles/VehicleInformation.h"

namespace engine {
class Random;
}

class VehicleDatabase {
public:
    using AvailableVehicles = ::AvailableVehicles;

    // Throw CatalogueError "Could not find vehicle<key name>" for a key without a row.
    static const std::string& GetInternalModelName(AvailableVehicles vehicle);
    static const VehicleInformation& GetVehicleInformation(AvailableVehicles vehicle);
    // Exact match of exactly one row; otherwise CatalogueError "Could not find Available Vehicle for <name>".
    static const VehicleInformation& FindVehicleInformationByInternalName(std::string_view name);
    static AvailableVehicles FindAvailableVehicleFromString(std::string_view name);
    static std::vector<VehicleInformation> GetAllVehicleInformations();
    // Uniform over the cars offered to players (never KI_Car), from the running engine's generator.
    static AvailableVehicles GetRandomVehicle();
    static AvailableVehicles GetRandomVehicle(engine::Random& random);

private:
    static const std::vector<VehicleInformation>& vehicleInformations();
};
