// One row of the paint catalogue.
#pragma once

#include <string>
#include <utility>

#include "vehicles/AvailabeMaterials.h"

class MaterialInformation {
public:
    // The strings are taken by value and moved into the row, which saves a second copy. Parameters
    // and fields share their names: in the initialiser list the name before the parentheses is the
    // field, the one inside the parameter.
    MaterialInformation(AvailabeMaterials materialEnumRepresentation, std::string materialInternalName,
                        std::string materialDisplayName, bool availableForUser)
        : materialEnumRepresentation(materialEnumRepresentation),
          materialInternalName(std::move(materialInternalName)),
          materialDisplayName(std::move(materialDisplayName)),
          availableForUser(availableForUser) {}

    AvailabeMaterials materialEnumRepresentation;
    // Also the name of the paint's material asset.
    std::string materialInternalName;
    std::string materialDisplayName;
    bool availableForUser;
};
