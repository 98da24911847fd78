// The game's name and version as shown by the command line.
#pragma once

namespace game {
inline constexpr const char* kGameName = "tiltrally";
inline constexpr const char* kGameVersion = "0.1.0";
const char* versionString();
}  // namespace game
