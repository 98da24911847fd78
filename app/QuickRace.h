// Starts the race the command line asked for: loads the track's race scene and reports which
// parts of a race the build does not have yet, rather than pretending to race without them.
#pragma once

#include "CommandLine.h"

namespace engine {
class Engine;
}

// Loads the track scene of the options; returns false (after saying why on standard error)
// when the track has no race scene in this build.
bool startQuickRace(engine::Engine& engine, const QuickRaceOptions& options);
