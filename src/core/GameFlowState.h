// Why the current main scene was loaded; the menu picks its first view from it.
#pragma once

#include <cstdint>

enum class GameFlowState : int32_t {
    MENU_FIRST_GAME_START = 0,
    MENU_RETURNING_FROM_VERSUS = 1,
    MENU_RETURNING_FROM_TOURNAMENT = 2,
    MENU_RETURNING_FROM_TUTORIAL = 3,
    MENU_RETURNING_CONNECTION_LOST = 4,
    VERSUS_RACE = 5,
    TOURNAMENT_RACE = 6,
    TUTORIAL = 7,
};
