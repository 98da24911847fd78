// One row of the track catalogue.
#pragma once

#include <string>
#include <utility>

#include "core/AvailableMaps.h"

class MapInformation {
public:
    MapInformation(AvailableMaps mapEnumRespresentation, std::string mapDisplayName, std::string mapInternalName,
                   std::string mapShowroomName, bool readyForProduction, std::string description)
        : mapEnumRespresentation(mapEnumRespresentation),
          mapDisplayName(std::move(mapDisplayName)),
          mapInternalName(std::move(mapInternalName)),
          mapShowroomName(std::move(mapShowroomName)),
          readyForProduction(readyForProduction),
          description(std::move(description)) {}

    AvailableMaps mapEnumRespresentation;
    std::string mapDisplayName;
    // The track's scene name, also its resource folder under "Maps/".
    std::string mapInternalName;
    // The scene of the track's menu backdrop; empty for tracks without one.
    std::string mapShowroomName;
    // Offered to players.
    bool readyForProduction;
    std::string description;
};
