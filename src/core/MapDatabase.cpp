/*
 * Answers questions about the tracks from one constant table. A lookup by key takes the first row
 * that fits, a lookup by scene name insists on a single match, and both throw CatalogueError on
 * failure. The scene name also leads to the track's specification asset. Single-row lookups return
 * references into the table, which stay valid until the program ends, while the listings return
 * copies that callers may change. The random pick draws from the ready rows only.
 */
#include "core/MapDatabase.h"

#include "core/CatalogueError.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/storage/Json.h"

namespace {

// Being noreturn lets the lookups end in this call without a return value.
[[noreturn]] void failMap(AvailableMaps map) { throw CatalogueError("Could not find map " + enumName(map)); }

[[noreturn]] void failName(std::string_view name) {
    throw CatalogueError("Could not find Available Map for " + std::string(name));
}

}  // namespace

// Built on the first call and shared by every later one.
const std::vector<MapInformation>& MapDatabase::mapInformations() {
    using M = AvailableMaps;
    // The columns follow the MapInformation constructor: key, display name, scene name, showroom
    // scene, ready flag, description. Scene numbers do not follow the row order: Port is
    // Alpha_Map_007 and the Desert row after it is Alpha_Map_006.
    static const std::vector<MapInformation> table{
        {M::Map_004, "Alpha_Map_004", "Alpha_Map_004", "", false, ""},
        {M::Hills, "Northern Hills", "Alpha_Map_005", "Alpha_Map_005_Showroom", true,
         "Gentle hills and sharp turns await you"},
        {M::Port, "Misty Port", "Alpha_Map_007", "Alpha_Map_007_Showroom", true,
         "Speed through a hazy maze of containers and cargo ships"},
        {M::Desert, "Dusty Desert", "Alpha_Map_006", "Alpha_Map_006_Showroom", true,
         "This route is a fucking maze. Try not to get lost in the dusty desert"},
        {M::BrisasCircuit, "Brisa's Circuit", "Alpha_Map_008", "Alpha_Map_008_Showroom", true,
         "Brisa lets us use her private race track if you don't crash too much"},
        {M::PellusCircuit, "Pellu's Circuit", "Alpha_Map_009", "Alpha_Map_009_Showroom", true,
         "Pellu's circuit is fun and fast but may need some maintenance... Feel free to mow the lawn!"},
        {M::KiDemo, "Singleplayer_Demo_Alpha", "Singleplayer_Demo_Alpha", "", false, ""},
    };
    return table;
}

const MapInformation& MapDatabase::GetMapInformation(AvailableMaps map) {
    for (const MapInformation& row : mapInformations())
        if (row.mapEnumRespresentation == map) return row;
    failMap(map);
}

const std::string& MapDatabase::GetSceneName(AvailableMaps map) { return GetMapInformation(map).mapInternalName; }

// For Hills the path is "Maps/Alpha_Map_005/Specification". Looking for the file first makes a
// missing asset an ordinary empty result, while one that is there but does not hold a JSON object
// throws. A key without a row throws from GetSceneName before that.
std::optional<Map::Specification> MapDatabase::GetSpecification(AvailableMaps map) {
    const std::string path = "Maps/" + GetSceneName(map) + "/Specification";
    if (!engine::Resources::findFile(path, {".json"})) return std::nullopt;
    Map::Specification specification;
    if (!engine::storage::fromJson(specification, engine::Resources::loadJson(path)))
        throw engine::ResourceError("track specification " + path + " is not a JSON object");
    return specification;
}

std::vector<MapInformation> MapDatabase::GetAllMapInformations() { return mapInformations(); }

// The loop runs on after a match to count them all, since a name shared by two rows is refused
// just like an unknown one.
const MapInformation& MapDatabase::FindMapInformationByInternalName(std::string_view name) {
    const MapInformation* found = nullptr;
    int matches = 0;
    for (const MapInformation& row : mapInformations()) {
        if (row.mapInternalName == name) {
            found = &row;
            ++matches;
        }
    }
    if (matches != 1) failName(name);
    return *found;
}

AvailableMaps MapDatabase::FindAvailableMapByInternalName(std::string_view name) {
    return FindMapInformationByInternalName(name).mapEnumRespresentation;
}

std::vector<MapInformation> MapDatabase::GetAvailableMaps() {
    std::vector<MapInformation> ready;
    for (const MapInformation& row : mapInformations())
        if (row.readyForProduction) ready.push_back(row);
    return ready;
}

AvailableMaps MapDatabase::GetRandomMap() { return GetRandomMap(engine::Engine::current().random()); }

AvailableMaps MapDatabase::GetRandomMap(engine::Random& random) {
    const std::vector<MapInformation> ready = GetAvailableMaps();
    // With five ready rows this calls range(0, 5) and the index must be 0 to 4, so it relies on
    // the upper bound being left out. At least one row must be ready.
    return ready[static_cast<std::size_t>(random.range(0, static_cast<int>(ready.size())))].mapEnumRespresentation;
}
