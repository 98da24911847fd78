// Registers the game's scenes, templates, component types and layers with the engine.
#pragma once

namespace game {

inline constexpr const char* kBootScene = "Boot";

// Safe to call more than once.
void registerGameContent();

}  // namespace game
