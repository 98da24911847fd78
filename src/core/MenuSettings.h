// The menu's current choices: one process-wide record that the menu edits and the game flow keeps
// when the menu is left, to derive each race's build information from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/AvailableMaps.h"
#include "core/GameMode.h"
#include "core/PlayerSelection.h"
#include "core/RaceDirection.h"
#include "core/SingleMultiPlayerMode.h"
#include "opponents/AvailableKis.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"

class MenuSettings {
public:
    // The instance, made on first use; making it loads the saved records (User).
    static MenuSettings& Instance();
    // Drops the instance so that the next Instance() makes a fresh one (tests).
    static void DiscardInstance();

    // A fresh record for the given player name.
    explicit MenuSettings(std::string nameOfMainPlayer);

    ::SingleMultiPlayerMode singleMultiPlayerMode = ::SingleMultiPlayerMode::Singleplayer;
    ::GameMode gameMode = ::GameMode::VERSUS;
    AvailableVehicles vehicleMainPlayer = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials materialOfMainPlayer = AvailabeMaterials::RED;
    std::string nameOfMainPlayer;
    AvailableMaps selectedMap = AvailableMaps::Hills;
    int32_t numberOfLaps = 1;
    float price = 0.0f;  // coins
    AvailableKis kiType = AvailableKis::EASY;
    RaceDirection mapDirection = RaceDirection::NORMAL;
    ::PlayerSelection playerSelection = ::PlayerSelection::PLAYER1;
    AvailableVehicles vehicleMultiplayerEnemy = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials materialOfMultiplayerEnemy = AvailabeMaterials::RED;
    std::optional<std::string> nameOfMultiplayerEnemy;  // none until the other phone sends it
    // The tournament's tracks and directions in driving order; always three.
    std::array<std::pair<AvailableMaps, RaceDirection>, 3> tournamentMaps{{{AvailableMaps::Hills, RaceDirection::NORMAL},
                                                                           {AvailableMaps::Hills, RaceDirection::NORMAL},
                                                                           {AvailableMaps::Hills, RaceDirection::NORMAL}}};
};
