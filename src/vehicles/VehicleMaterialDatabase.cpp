/*
 * Keeps the car paints in one constant table and answers look-ups and listings from it; the random
 * draw alone goes by the enumeration. Look-ups by key or by name scan the rows and throw
 * CatalogueError when nothing fits, so a caller gets a paint or an exception. The table is not
 * changed after it is built, which is why references into it can be handed out.
 */
#include "vehicles/VehicleMaterialDatabase.h"

#include "core/CatalogueError.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {

// The one row with that internal name, or null when none or several have it.
const MaterialInformation* findUnique(const std::vector<MaterialInformation>& rows, std::string_view name) {
    // The scan goes on after the first hit, so a name held by two rows ends with matches at 2 and
    // gives null, not the first row.
    const MaterialInformation* found = nullptr;
    int matches = 0;
    for (const MaterialInformation& row : rows) {
        if (row.materialInternalName == name) {
            found = &row;
            ++matches;
        }
    }
    return matches == 1 ? found : nullptr;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to its rows stay valid
// between calls.
const std::vector<MaterialInformation>& VehicleMaterialDatabase::materialInformations() {
    using P = AvailabeMaterials;
    static const std::vector<MaterialInformation> table{
        {P::RED, "Red", "Red", true},
        {P::PINK, "Pink", "Pink", true},
        {P::SILVER, "Silver", "Silver", true},
        {P::GOLD, "Gold", "Gold", true},
        {P::YELLOW, "Yellow", "Yellow", true},
        {P::LIME, "Lime", "Lime", true},
        {P::BLACK, "Black", "Midnight Black", true},
        {P::GREEN_DARK, "DarkGreen", "Green", true},
        {P::BLUE, "Blue", "Blue", true},
        {P::WHITE, "White", "White", true},
    };
    return table;
}

const std::string& VehicleMaterialDatabase::GetMaterialName(AvailabeMaterials material) {
    for (const MaterialInformation& row : materialInformations())
        if (row.materialEnumRepresentation == material) return row.materialInternalName;
    throw CatalogueError("Could not find material " + enumName(material));
}

const MaterialInformation& VehicleMaterialDatabase::GetMaterialInformationByInternalName(std::string_view internalName) {
    // The comparison is exact and case-sensitive: "red" matches no row and ends in the throw.
    if (const MaterialInformation* row = findUnique(materialInformations(), internalName)) return *row;
    throw CatalogueError("Could not find material for " + std::string(internalName));
}

AvailabeMaterials VehicleMaterialDatabase::FindAvailableMaterialFromString(std::string_view name) {
    if (const MaterialInformation* row = findUnique(materialInformations(), name))
        return row->materialEnumRepresentation;
    throw CatalogueError("Could not find Availabe Material for " + std::string(name));
}

// Returns a copy, so a caller may sort or filter it without touching the table.
std::vector<MaterialInformation> VehicleMaterialDatabase::GetAllMaterialInformations() {
    return materialInformations();
}

std::vector<MaterialInformation> VehicleMaterialDatabase::GetAllMaterialInformationsAvailableForUser() {
    std::vector<MaterialInformation> offered;
    for (const MaterialInformation& row : materialInformations())
        if (row.availableForUser) offered.push_back(row);
    return offered;
}

AvailabeMaterials VehicleMaterialDatabase::GetRandomMaterial() {
    return GetRandomMaterial(engine::Engine::current().random());
}

AvailabeMaterials VehicleMaterialDatabase::GetRandomMaterial(engine::Random& random) {
    // Drawn over the enumeration, not the table: every paint, offered or not.
    return static_cast<AvailabeMaterials>(random.range(0, kAvailabeMaterialsCount));
}
