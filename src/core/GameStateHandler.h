// A pair of the player mode and the game mode. Nothing builds one yet; kept for the menu's use.
#pragma once

#include "core/GameMode.h"
#include "core/SingleMultiPlayerMode.h"

class GameStateHandler {
public:
    GameStateHandler(::SingleMultiPlayerMode singleMultiPlayerMode, ::GameMode gameMode)
        : SingleMultiPlayerMode(singleMultiPlayerMode), gameMode(gameMode) {}

    ::SingleMultiPlayerMode SingleMultiPlayerMode;
    ::GameMode gameMode;
};
