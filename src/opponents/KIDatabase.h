// The static catalogue of the five opponent difficulty levels. Levels differ only by the tuning
// their opponents' cars load, their unlock price and the name results are stored under.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "opponents/AvailableKis.h"
#include "opponents/KiInformation.h"

class KIDatabase {
public:
    using AvailableKis = ::AvailableKis;

    // Throw CatalogueError "Could not find ki <key name>" for a key without a row.
    static const KiInformation& GetKiInformation(AvailableKis ki);
    static const std::string& GetSpecsFolderName(AvailableKis ki);
    // Exact, case-sensitive; CatalogueError "Could not find internalName <name>" when no row has it.
    static AvailableKis GetKiTypeByInternalName(std::string_view internalName);
    // A fresh list, EASY to IMPOSSIBLE.
    static std::vector<KiInformation> GetAllKiInformations();

private:
    static const std::vector<KiInformation>& kiInformations();
};
