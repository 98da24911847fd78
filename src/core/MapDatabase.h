// The static catalogue of the game's tracks: keys, scene names, display names, menu backdrops,
// descriptions and whether a track is offered to players. Its order is the order of every listing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AvailableMaps.h"
#include "core/MapInformation.h"
#include "core/MapSpecification.h"

namespace engine {
class Random;
}

class MapDatabase {
public:
    using AvailableMaps = ::AvailableMaps;

    // Throw CatalogueError "Could not find map <key name>" for a key without a row.
    static const MapInformation& GetMapInformation(AvailableMaps map);
    static const std::string& GetSceneName(AvailableMaps map);
    // The asset at "Maps/" + scene name + "/Specification"; none when the resource is missing.
    // A present but unreadable asset is an asset error and throws engine::ResourceError.
    static std::optional<Map::Specification> GetSpecification(AvailableMaps map);

    static std::vector<MapInformation> GetAllMapInformations();

    // Exact, case-sensitive scene-name match of exactly one row; otherwise CatalogueError
    // "Could not find Available Map for <name>".
    static AvailableMaps FindAvailableMapByInternalName(std::string_view name);
    static const MapInformation& FindMapInformationByInternalName(std::string_view name);

    // A new list of the rows offered to players, in catalogue order.
    static std::vector<MapInformation> GetAvailableMaps();
    // A uniformly drawn ready track, from the running engine's generator.
    static AvailableMaps GetRandomMap();
    static AvailableMaps GetRandomMap(engine::Random& random);

private:
    static const std::vector<MapInformation>& mapInformations();
};
