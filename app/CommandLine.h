// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DevOptions.h"
#include "core/AvailableMaps.h"
#include "core/GameMode.h"
#include "core/RaceDirection.h"
#include "opponents/AvailableKis.h"
#include "vehicles/AvailabeMaterials.h"
#include "vehicles/AvailableVehicles.h"

// This game's side of a two-player race over the link.
enum class LinkRole { Server, Client };

// A race started straight from the command line, with what the menu would otherwise choose.
struct QuickRaceOptions {
    GameMode gameMode = GameMode::VERSUS;
    AvailableMaps track = AvailableMaps::Hills;
    RaceDirection direction = RaceDirection::NORMAL;
    int laps = 3;
    AvailableKis difficulty = AvailableKis::EASY;
    AvailableVehicles car = AvailableVehicles::CompactRallyCar;
    AvailabeMaterials paint = AvailabeMaterials::RED;
    // A two-player versus race over the link instead of a race against the computer.
    std::optional<LinkRole> multiplayer;
    std::optional<std::string> peer;  // the client's server; none: the first device discovery finds
};

struct CommandLine {
    bool headless = false;
    bool fullscreen = false;
    bool dev = false;
    bool log = false;
    bool autopilot = false;  // a line-following script plays the player's phone
    bool autopilotItems = false;  // ... and uses every item it picks up at once
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> screenshot;
    std::optional<std::string> inputScript;  // scripted play for tests
    std::optional<std::string> traceCars;    // CSV of every car's position at every physics step
    std::optional<uint64_t> seed;  // without --seed the run takes one from the clock and logs it
    int frames = -1;  // -1: until the game quits
    // Headless frames paced on the real clock (RealTimeFrames) with the real Clock::Now, for runs that
    // keep step with another process; without it a headless run simulates as fast as it can.
    bool realTime = false;
    std::optional<QuickRaceOptions> quickRace;  // set by --race
    DevOptions developer;
    // A developer scene's choices of --track, --direction and --laps (without --race).
    std::optional<AvailableMaps> sceneTrack;
    std::optional<RaceDirection> sceneDirection;
    std::optional<int> sceneLaps;
};

// Parses argv; returns the exit code to end with when parsing already decided (--help, errors).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);
