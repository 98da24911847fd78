// The static catalogue of the car paints. Its order (RED first) is the order of every listing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vehicles/AvailabeMaterials.h"
#include "vehicles/MaterialInformation.h"

namespace engine {
class Random;
}

class VehicleMaterialDatabase {
public:
    using AvailabeMaterials = ::AvailabeMaterials;

    // CatalogueError "Could not find material <key name>" for a key without a row.
    static const std::string& GetMaterialName(AvailabeMaterials material);
    // Exact match of exactly one row; otherwise CatalogueError "Could not find material for <name>".
    static const MaterialInformation& GetMaterialInformationByInternalName(std::string_view internalName);
    // Same rule; CatalogueError "Could not find Availabe Material for <name>".
    static AvailabeMaterials FindAvailableMaterialFromString(std::string_view name);
    static std::vector<MaterialInformation> GetAllMaterialInformations();
    static std::vector<MaterialInformation> GetAllMaterialInformationsAvailableForUser();
    // Uniform over all ten paints, from the running engine's generator.
    static AvailabeMaterials GetRandomMaterial();
    static AvailabeMaterials GetRandomMaterial(engine::Random& random);

private:
    static const std::vector<MaterialInformation>& materialInformations();
};
