// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    bool fullscreen = false;
    bool dev = false;
    bool log = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> screenshot;
    uint64_t seed = 1;
    int frames = -1;  // -1: until the game quits
};

// Parses argv; returns the exit code to end with when parsing already decided (--help, errors).
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);
