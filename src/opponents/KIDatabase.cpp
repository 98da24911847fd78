/*
 * Holds the fixed catalogue of opponent levels and searches it row by row, by key or by internal
 * name. A key or name without a row, NOT_SELECTED among them, raises CatalogueError instead of
 * yielding a default.
 */
#include "opponents/KIDatabase.h"

#include "core/CatalogueError.h"

const std::vector<KiInformation>& KIDatabase::kiInformations() {
    using K = AvailableKis;
    // Built on the first call and kept until the program ends, so the references returned by the
    // lookups stay valid.
    static const std::vector<KiInformation> table{
        {K::EASY, "ki_easy", "Easy", "ki_specs_easy", 0.0f},
        {K::MEDIUM, "ki_medium", "Medium", "ki_specs_medium", 500.0f},
        {K::HARD, "ki_hard", "Hard", "ki_specs_hard", 5000.0f},
        {K::EXTREME, "ki_extreme", "Extreme", "ki_specs_extreme", 20000.0f},
        {K::IMPOSSIBLE, "ki_impossible", "Impossible", "ki_specs_impossible", 100000.0f},
    };
    return table;
}

const KiInformation& KIDatabase::GetKiInformation(AvailableKis ki) {
    for (const KiInformation& row : kiInformations())
        if (row.kiType == ki) return row;
    throw CatalogueError("Could not find ki " + enumName(ki));
}

const std::string& KIDatabase::GetSpecsFolderName(AvailableKis ki) { return GetKiInformation(ki).specsFolderName; }

AvailableKis KIDatabase::GetKiTypeByInternalName(std::string_view internalName) {
    for (const KiInformation& row : kiInformations())
        if (row.internalName == internalName) return row.kiType;
    throw CatalogueError("Could not find internalName " + std::string(internalName));
}

// Returns a copy, so callers may sort or change it without touching the catalogue.
std::vector<KiInformation> KIDatabase::GetAllKiInformations() { return kiInformations(); }
