#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include "core/GameVersion.h"

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App app{std::string(game::kGameName) + " " + game::versionString() +
                 ": an arcade racing game. Without a display it runs headless."};
    app.add_flag("--headless", out.headless, "Run without a window or sound device (tests, benchmarks, servers)");
    app.add_option("--data-dir", out.dataDir, "Folder for saved records (default: $TILTRALLY_DATA_DIR, "
                                              "else $XDG_DATA_HOME/tiltrally, else ~/.local/share/tiltrally)");
    app.add_option("--assets", out.assetsDir, "Assets folder (default: the assets beside the game)");
    app.add_option("--seed", out.seed, "Seed of the run's random generator; the same seed gives the same race");
    app.add_flag("--fullscreen", out.fullscreen, "Fill the screen instead of a 1280x720 window");
    auto* frames = app.add_option("--frames", out.frames, "Run this many frames, then exit");
    app.add_option("--screenshot", out.screenshot, "Write a PNG of the last frame to this file (needs --frames)")
        ->needs(frames);
    app.add_flag("--dev", out.dev, "Developer overlays and shortcuts");
    app.add_flag("--log", out.log, "Write the log to standard error even in a release build");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}
