// One row of the difficulty catalogue.
#pragma once

#include <string>
#include <utility>

#include "opponents/AvailableKis.h"

class KiInformation {
public:
    KiInformation(AvailableKis kiType, std::string internalName, std::string displayName, std::string specsFolderName,
                  float unlockPrice)
        : kiType(kiType),
          internalName(std::move(internalName)),
          displayName(std::move(displayName)),
          specsFolderName(std::move(specsFolderName)),
          unlockPrice(unlockPrice) {}

    AvailableKis kiType;
    // The stable key stored in saved results and the last menu choices.
    std::string internalName;
    std::string displayName;
    // The folder under "Vehicles/Models/" whose "Specification" tunes every opponent car of the level.
    std::string specsFolderName;
    float unlockPrice;  // coins
};
