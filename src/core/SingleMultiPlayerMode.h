// Who plays: the menu reaches Singleplayer and Multiplayer only; the other values serve test scenes.
#pragma once

#include <cstdint>

enum class SingleMultiPlayerMode : int32_t {
    Singleplayer = 0,
    Multiplayer = 1,
    Map_Testing_Single = 2,
    Map_Testing_Multi = 3,
    Map_Testing_KI = 4,
    Singleplayer_Exploration = 5,
    Multiplayer_Exploration = 6,
    None = 7,
};
