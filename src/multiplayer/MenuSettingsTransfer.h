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

    template <class Self, class Fields>
    static void fields(Self& m, Fields& f) {
        using R = MenuEnumRange;
        constexpr auto kNormal = RaceDirection::NORMAL;
        constexpr auto kReversed = RaceDirection::REVERSED;
        f.enumValue(m.singleMultiPlayerMode, "singleMultiPlayerMode", 0, R::kSingleMultiPlayerModeMax);
        f.enumValue(m.gameMode, "gameMode", 0, R::kGameModeMax);
        f.enumValue(m.vehicleMainPlayer, "vehicleMainPlayer", 0, R::kVehicleMax);
        f.enumValue(m.materialOfMainPlayer, "materialOfMainPlayer", 0, R::kMaterialMax);
        f.text(m.nameOfMainPlayer);
        f.enumValue(m.selectedMap, "selectedMap", 0, R::kMapMax);
        f.enumeration(m.mapDirection, "mapDirection", kNormal, kReversed);
        f.int32In(m.numberOfLaps, "numberOfLaps", 1, R::kMaxLaps);
        f.enumValue(m.playerSelection, "playerSelection", 0, R::kPlayerSelectionMax);
        f.enumValue(m.vehicleMultiplayerEnemy, "vehicleMultiplayerEnemy", 0, R::kVehicleMax);
        f.enumValue(m.materialOfMultiplayerEnemy, "materialOfMultiplayerEnemy", 0, R::kMaterialMax);
        f.text(m.nameOfMultiplayerEnemy);
        f.enumValue(m.tournamentMap1, "tournamentMap1", 0, R::kMapMax);
        f.enumValue(m.tournamentMap2, "tournamentMap2", 0, R::kMapMax);
        f.enumValue(m.tournamentMap3, "tournamentMap3", 0, R::kMapMax);
        f.enumeration(m.tournamentDirection1, "tournamentDirection1", kNormal, kReversed);
        f.enumeration(m.tournamentDirection2, "tournamentDirection2", kNormal, kReversed);
        f.enumeration(m.tournamentDirection3, "tournamentDirection3", kNormal, kReversed);
    }
};

}  // namespace MessageStructs
