// The music playlists the game knows; only MENU is ever played.
#pragma once

#include <cstdint>

enum class Playlists : int32_t { MENU = 0, MAP005 = 1, MAP006 = 2, MAP007 = 3 };
