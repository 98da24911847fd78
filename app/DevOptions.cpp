/*
 * Registers the developer options on the parser that the game's own options share. Each one is
 * bound by reference, so options and dev must stay alive until the parse is done. Beyond type
 * conversion nothing is checked here; DevSession::check later judges ranges and combinations.
 */
#include "DevOptions.h"

#include <CLI/CLI.hpp>

void addDevOptions(CLI::App& app, DevOptions& options, bool& dev) {
    const std::string group = "Developer and tests";
    app.add_flag("--dev", dev,
                 "Developer view: the log on standard error, debug lines, F2 panels and F3 overlay in races, "
                 "and a dev report at the end")
        ->group(group);
    app.add_flag("--editor", options.editor, "Developer desktop view with the panels open (implies --dev)")->group(group);
    app.add_option("--scene", options.scene,
                   "With --dev: open a test scene (Test-<class>) or a track scene by its internal name "
                   "(Alpha_Map_005...) as a debug race; see --list-scenes")
        ->group(group);
    app.add_flag("--list-scenes", options.listScenes, "Print the scenes --scene accepts, one per line, and exit")
        ->group(group);
    app.add_option("--debug-race", options.debugRace, "The debug race of a track scene: ki (default) | multi | single")
        ->group(group);
    // The parser refuses text that is not an integer, but a value such as 7 gets through and is
    // turned down by DevSession::check.
    app.add_option("--test-drivers", options.testDrivers,
                   "With --scene TRACK: N (1 to 6) rule-based test drivers race instead of the player, on the "
                   "track's route checkpoints")
        ->group(group);
    // A vector target collects the value of each repeat, and DevSession::check queues them one
    // after another.
    app.add_option("--set", options.sets,
                   "Type.field=value: an editor value, set before the component starts (repeatable)")
        ->group(group);
    app.add_option("--record-path", options.recordPath, "Record the followed car's path to this file")->group(group);
    app.add_option("--replay-path", options.replayPath, "Replay a recorded path on a ghost car")->group(group);
}
