/*
 * Holds a fixed table of car rows and answers lookups by enum key or internal name, plus a random
 * pick. The table is built on the first call; the lookups scan it row by row and hand out
 * references into it. A key or name that cannot be resolved ends in a CatalogueError, so callers
 * get no null or default row. The random pick draws from the rows marked as available to the user.
 */
#include "vehicles/VehicleDatabase.h"

#include "core/CatalogueError.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {

[[noreturn]] void failName(std::string_view name) {
    throw CatalogueError("Could not find Available Vehicle for " + std::string(name));
}

}  // namespace

const std::vector<VehicleInformation>& VehicleDatabase::vehicleInformations() {
    using V = AvailableVehicles;
    // Built once and const from then on, so the references returned by the lookups stay valid
    // until the statics are destroyed at exit.
    static const std::vector<VehicleInformation> table{
        {V::KI_Car, "ki_car", "KI Car", false, {0.03f, 1.91f, -0.31f}},
        {V::CompactRallyCar, "compact_rally_car", "Rally Car", true, {0.03f, 1.91f, -0.31f}},
        {V::LuxuryLimousine, "luxury_limousine", "Limusine", true, {0.0f, 1.91f, -0.43f}},
        {V::SmallBus, "small_bus", "Hippie Bus", true, {-0.02f, 2.86f, -0.18f}},
        {V::Airplane, "airplane", "Airplane", true, {0.0f, 2.7f, 0.3f}},
        {V::DesertBuggy, "desert_buggy", "Desert Buggy", true, {0.0f, 1.91f, 0.0f}},
        {V::SteampunkCar, "steampunk_car", "Steampunk", true, {0.0f, 2.4f, -0.68f}},
        {V::Forklift, "forklift", "Forklift", true, {0.0f, 2.6f, 0.0f}},
        {V::LevitatingCar, "levitating_car", "Levitating Car", true, {0.0f, 2.3f, -0.37f}},
    };
    return table;
}

const VehicleInformation& VehicleDatabase::GetVehicleInformation(AvailableVehicles vehicle) {
    for (const VehicleInformation& row : vehicleInformations())
        if (row.vehicleEnumRespresentation == vehicle) return row;
    throw CatalogueError("Could not find vehicle" + enumName(vehicle));
}

const std::string& VehicleDatabase::GetInternalModelName(AvailableVehicles vehicle) {
    return GetVehicleInformation(vehicle).vehicleInternalName;
}

const VehicleInformation& VehicleDatabase::FindVehicleInformationByInternalName(std::string_view name) {
    const VehicleInformation* found = nullptr;
    // Counting the matches instead of stopping at the first makes a duplicated name fail like an
    // unknown one.
    int matches = 0;
    for (const VehicleInformation& row : vehicleInformations()) {
        if (row.vehicleInternalName == name) {
            found = &row;
            ++matches;
        }
    }
    if (matches != 1) failName(name);
    return *found;
}

AvailableVehicles VehicleDatabase::FindAvailableVehicleFromString(std::string_view name) {
    return FindVehicleInformationByInternalName(name).vehicleEnumRespresentation;
}

// Returns a copy, so a caller may sort or filter its list without touching the shared table.
std::vector<VehicleInformation> VehicleDatabase::GetAllVehicleInformations() { return vehicleInformations(); }

AvailableVehicles VehicleDatabase::GetRandomVehicle() { return GetRandomVehicle(engine::Engine::current().random()); }

AvailableVehicles VehicleDatabase::GetRandomVehicle(engine::Random& random) {
    std::vector<AvailableVehicles> offered;
    for (const VehicleInformation& row : vehicleInformations())
        if (row.availableForUser) offered.push_back(row.vehicleEnumRespresentation);
    // Relies on range excluding its upper bound: eight offered rows give range(0, 8) and indices 0
    // to 7. At least one row must be offered.
    return offered[static_cast<std::size_t>(random.range(0, static_cast<int>(offered.size())))];
}
