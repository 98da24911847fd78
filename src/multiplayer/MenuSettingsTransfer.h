// EXCHANGE_MENU_SETTINGS and the two ready messages: the menu choices one phone shows the other.
// The menu's enumerations travel as their int32 values and are checked against their value
// ranges on reading; the race direction uses its own type.
#pragma once

#include <cstdint>
#include <string>

#include "core/RaceDirection.h"
#include "multiplayer/BluetoothMessage.h"

class MenuSettings;

namespace MessageStructs {

// Value ranges of the enumerations carried as int32.
struct MenuEnumRange {
    static constexpr std::int32_t kSingleMultiPlayerModeMax = 7;  // Singleplayer .. None
    static constexpr std::int32_t kGameModeMax = 1;               // TOURNAMENT, VERSUS
    static constexpr std::int32_t kVehicleMax = 8;                // KI_Car .. LevitatingCar
    static constexpr std::int32_t kMaterialMax = 9;               // BLUE .. GOLD
    static constexpr std::int32_t kMapMax = 7;                    // Hills .. NOT_SELECTED
    static constexpr std::int32_t kPlayerSelectionMax = 1;        // PLAYER1, PLAYER2
    static constexpr std::int32_t kMaxLaps = 100;                 // the tutorial's lap count
};

struct MenuSettingsTransfer : BluetoothMessage {
    static constexpr std::size_t Size = 168;

    std::int32_t singleMultiPlayerMode = 0;
    std::int32_t gameMode = 1;
    std::int32_t vehicleMainPlayer = 1;
    std::int32_t materialOfMainPlayer = 3;
    std::string nameOfMainPlayer;
    std::int32_t selectedMap = 0;
    RaceDirection mapDirection = RaceDirection::NORMAL;
    std::int32_t numberOfLaps = 1;
    std::int32_t playerSelection = 0;
    std::int32_t vehicleMultiplayerEnemy = 1;
    std::int32_t materialOfMultiplayerEnemy = 3;
    std::string nameOfMultiplayerEnemy;
    std::int32_t tournamentMap1 = 0;
    std::int32_t tournamentMap2 = 0;
    std::int32_t tournamentMap3 = 0;
    RaceDirection tournamentDirection1 = RaceDirection::NORMAL;
    RaceDirection tournamentDirection2 = RaceDirection::NORMAL;
    RaceDirection tournamentDirection3 = RaceDirection::NORMAL;

    MenuSettingsTransfer() = default;
    // Copies the menu's fields of the same names; the tournament tracks are its three (track,
    // direction) pairs. The price and the difficulty do not travel; a missing second name is empty.
    explicit MenuSettingsTransfer(const MenuSettings& settings);

    void write(RecordWriter& w) const;
    static MenuSettingsTransfer read(RecordReader& r);
};

}  // namespace MessageStructs
