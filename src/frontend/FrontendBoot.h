// The front end's part of start-up: its scenes registered with the engine, and the way into the
// menu when the game starts without a quick race.
#pragma once

namespace engine {
class Engine;
}

// Safe to call more than once.
void registerFrontendScenes();

// Makes the run's game flow (it survives every scene change) and opens the main menu.
void openMainMenu(engine::Engine& engine);
