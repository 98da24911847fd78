// The developer's and tests' options of the command line (group "Developer and tests" in --help).
// None of them changes a run that does not name it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

struct DevOptions {
    bool editor = false;
    bool listScenes = false;
    std::optional<std::string> scene;
    std::optional<std::string> debugRace;  // ki | multi | single
    std::vector<std::string> sets;         // "Type.field=value"
    std::optional<std::string> recordPath;
    std::optional<std::string> replayPath;
    std::optional<int> testDrivers;        // 1 to 6 rule-based test drivers in a track scene
};

// Adds the options to the parser; `dev` is the --dev flag they belong with.
void addDevOptions(CLI::App& app, DevOptions& options, bool& dev);
