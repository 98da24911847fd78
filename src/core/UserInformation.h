// The player's last menu choices and whether the game was played before. Stored as
// "UserInformation.json".
#pragma once

#include <cstdint>
#include <string>

#include "core/AvailableMaps.h"
#include "core/GameMode.h"
#include "core/ISaveable.h"
#include "core/RaceDirection.h"
#include "opponents/AvailableKis.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"

class UserInformation : public ISaveable {
public:
    static constexpr int32_t kMinLaps = 1;
    static constexpr int32_t kMaxLaps = 4;

    // Set once the tutorial has been played.
    bool hasPlayedBefore = false;
    AvailabeMaterials lastMaterial = AvailabeMaterials::RED;
    AvailableVehicles lastVehicle = AvailableVehicles::CompactRallyCar;
    AvailableKis lastKIDifficulty = AvailableKis::EASY;
    AvailableMaps lastMap = AvailableMaps::Hills;
    RaceDirection lastDirection = RaceDirection::NORMAL;
    int32_t lastNumberOfLaps = 1;
    GameMode lastGameMode = GameMode::VERSUS;

    const ISaveable& GetSaveableObject() const override { return *this; }
    std::string GetFilename() const override { return "UserInformation"; }

    // Writes the record; false (logged) when the file could not be written.
    bool Save() const;

    template <class Visitor>
    void visitFields(Visitor& v) {
        v("hasPlayedBefore", hasPlayedBefore);
        v("lastMaterial", lastMaterial);
        v("lastVehicle", lastVehicle);
        v("lastKIDifficulty", lastKIDifficulty);
        v("lastMap", lastMap);
        v("lastDirection", lastDirection);
        v("lastNumberOfLaps", lastNumberOfLaps);
        v("lastGameMode", lastGameMode);
    }

    // A lap count the menu cannot offer falls back to the default.
    void validateAfterRead();
};
