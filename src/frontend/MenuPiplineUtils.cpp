/*
 * Extracts columns from catalogue rows, filters them, finds start entries and draws random menu
 * and race choices. The name getters share column and the look-ups share indexOf, each picking its
 * field through a member pointer. Positions tie the results together: an index is valid only for
 * the list it was searched in and the columns taken from that list. The random helpers draw from
 * the engine's shared generator, so the number and order of draws affect later results for the
 * same seed.
 */
#include "frontend/MenuPiplineUtils.h"

#include <algorithm>

namespace {

// Keeps row order and length, so entry i of the display names and entry i of the internal names
// describe the same row.
template <typename Row, typename Field>
std::vector<std::string> column(const std::vector<Row>& rows, Field field) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.push_back(row.*field);
    return out;
}

// With duplicates the earliest row wins. An empty list throws as well, so callers never receive a
// -1.
template <typename Row, typename Value, typename Field>
int indexOf(const std::vector<Row>& rows, Value value, Field field, const char* message) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].*field == value) return static_cast<int>(i);
    throw std::runtime_error(message);
}

}  // namespace

std::vector<std::string> MenuPiplineUtils::getMapDisplayNames(const std::vector<MapInformation>& rows) {
    return column(rows, &MapInformation::mapDisplayName);
}
std::vector<std::string> MenuPiplineUtils::getMapInternalNames(const std::vector<MapInformation>& rows) {
    return column(rows, &MapInformation::mapInternalName);
}
std::vector<std::string> MenuPiplineUtils::getVehicleNames(const std::vector<VehicleInformation>& rows) {
    return column(rows, &VehicleInformation::vehicleDisplayName);
}
std::vector<std::string> MenuPiplineUtils::getVehicleInternalNames(const std::vector<VehicleInformation>& rows) {
    return column(rows, &VehicleInformation::vehicleInternalName);
}
std::vector<std::string> MenuPiplineUtils::getKiDisplayNames(const std::vector<KiInformation>& rows) {
    return column(rows, &KiInformation::displayName);
}
std::vector<std::string> MenuPiplineUtils::getKiInternalNames(const std::vector<KiInformation>& rows) {
    return column(rows, &KiInformation::internalName);
}
std::vector<std::string> MenuPiplineUtils::getMaterialNames(const std::vector<MaterialInformation>& rows) {
    return column(rows, &MaterialInformation::materialDisplayName);
}
std::vector<std::string> MenuPiplineUtils::getMaterialInternalNames(const std::vector<MaterialInformation>& rows) {
    return column(rows, &MaterialInformation::materialInternalName);
}

// Order is kept but positions close up: if row 0 is dropped, the former row 1 becomes 0. Search
// indices in the filtered list when that is the one displayed.
std::vector<MapInformation> MenuPiplineUtils::FilterMapsUnderDevelopment(const std::vector<MapInformation>& rows) {
    std::vector<MapInformation> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const auto& r) { return r.readyForProduction; });
    return out;
}

std::vector<VehicleInformation> MenuPiplineUtils::FilterVehiclesAvailableForUser(
    const std::vector<VehicleInformation>& rows) {
    std::vector<VehicleInformation> out;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(out), [](const auto& r) { return r.availableForUser; });
    return out;
}

int MenuPiplineUtils::FindIndexOfMapByEnumRepresentation(AvailableMaps map, const std::vector<MapInformation>& rows) {
    return indexOf(rows, map, &MapInformation::mapEnumRespresentation,
                   "There was no map with this enum representation found");
}
int MenuPiplineUtils::FindIndexOfVehicleByEnumRepresentation(AvailableVehicles vehicle,
                                                             const std::vector<VehicleInformation>& rows) {
    return indexOf(rows, vehicle, &VehicleInformation::vehicleEnumRespresentation,
                   "There was no vehicle with this enum representation found");
}
int MenuPiplineUtils::FindIndexOfKiByEnumRepresentation(AvailableKis ki, const std::vector<KiInformation>& rows) {
    return indexOf(rows, ki, &KiInformation::kiType, "There was no ki with this enum representation found");
}
int MenuPiplineUtils::FindIndexOfMaterialByEnumRepresentation(AvailabeMaterials material,
                                                              const std::vector<MaterialInformation>& rows) {
    return indexOf(rows, material, &MaterialInformation::materialEnumRepresentation,
                   "There was no material with this enum representation found");
}

// A negative size gives an empty list. Without random the generator is not touched, so later draws
// stay the same.
std::vector<bool> MenuPiplineUtils::generateLockedElementsArray(int size, bool random) {
    std::vector<bool> locked(static_cast<size_t>(std::max(0, size)), false);
    if (!random) return locked;
    auto& generator = engine::Engine::current().random();
    // Of the values 0 to 99, the thirty from 0 to 29 lock the element.
    for (size_t i = 0; i < locked.size(); ++i) locked[i] = generator.range(0, 100) < 30;
    return locked;
}

// Zero or a negative n gives an empty list.
std::vector<int> MenuPiplineUtils::GenerateRandomVersusStartPositions(int n) {
    std::vector<int> positions;
    for (int i = 0; i < n; ++i) positions.push_back(i);
    Shuffle(positions);
    return positions;
}

// Takes the tracks in the given order and starts over when they run out. With tracks A and B the
// runs are A, B, A, the last one opposite to the first.
std::vector<std::pair<AvailableMaps, RaceDirection>> MenuPiplineUtils::SelectTournamentMaps(
    const std::vector<MapInformation>& maps) {
    if (maps.empty()) throw std::invalid_argument("A tournament needs at least one track");
    auto& random = engine::Engine::current().random();
    const size_t count = maps.size();
    std::vector<std::pair<AvailableMaps, RaceDirection>> pairs;
    size_t k = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (k == count) k = 0;
        RaceDirection direction;
        if (i < count) {
            // Only a track's first run draws a direction, so a single track uses one draw and
            // three tracks use three.
            direction = random.range(0, 2) == 0 ? RaceDirection::NORMAL : RaceDirection::REVERSED;
        } else {
            // The same track's previous run lies count entries back. With one track each run flips
            // the one before, for example NORMAL, REVERSED, NORMAL.
            const RaceDirection earlier = pairs[i - count].second;
            direction = earlier == RaceDirection::NORMAL ? RaceDirection::REVERSED : RaceDirection::NORMAL;
        }
        pairs.emplace_back(maps[k].mapEnumRespresentation, direction);
        ++k;
    }
    return pairs;
}
