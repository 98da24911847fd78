// Which phone of a Bluetooth pair this is; PLAYER1 builds the server.
#pragma once

#include <cstdint>

enum class PlayerSelection : int32_t { PLAYER1 = 0, PLAYER2 = 1 };
