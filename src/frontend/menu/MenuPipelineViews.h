// The views of the main menu, by the index the list widget keeps in its current view.
#pragma once

enum class MenuPipelineViews {
    SINGELE_MULTIPLAYER_SELECTION = 0,
    GAME_MODE_SELECTION = 1,
    CAR_SELECTION = 2,
    COLOR_SELECTION = 3,
    MAP_SELECTION = 4,
    LAP_SELECTION = 5,
    KI_DIFFICULTY_MODE = 6,
    PLAYER_SELECTION = 7,
    SERVER_WAITING_FOR_CONNECTION = 8,
    CLIENT_CONNECTING = 9,
    BT_DISCOVERY = 10,
    ALLOW_BT_DISCOVERY = 11,
    MENU_FINISHED_SERVER = 12,
    MENU_FINISHED_CLIENT = 13,
    MENU_FINISHED_SINGLEPLAYER = 14
};
