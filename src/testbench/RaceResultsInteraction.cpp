/*
 * Leaves for the main menu through an asynchronous load in Single mode.
 */
#include "testbench/RaceResultsInteraction.h"

#include "core/SceneNames.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

void RaceResultsInteraction::Home() { engine().scenes().loadAsync(SceneNames::mainMenu, engine::LoadSceneMode::Single); }
