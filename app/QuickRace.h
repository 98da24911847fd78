// Starts the race the command line asked for as the menu's Start would (menu record, then the
// game flow), and reports which parts of a race the build does not have yet rather than
// pretending to race without them.
#pragma once

#include <string>

#include "CommandLine.h"

namespace engine {
class Engine;
}

// Hands the options to the game flow, which loads the track's race scene; returns false (after
// saying why on standard error) when the track has no race scene in this build.
bool startQuickRace(engine::Engine& engine, const QuickRaceOptions& options);

// A fresh data folder races as this, for the run only (nothing is saved).
inline constexpr const char* kStandInPlayerName = "Player";
// The saved player name, or the stand-in when there is none yet.
std::string playerNameForRace();

// The menu's hand-over once MenuSettings holds the race: sound, the game flow, OnLeavingMenu.
void leaveMenuWithSettings(engine::Engine& engine);

// Names on standard error each part of a race the loaded race scene lacks.
void reportMissingRaceParts(engine::Engine& engine);
