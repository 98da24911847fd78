// A developer run (--dev and the options of its group): opens the scene asked for, follows the
// cars for the dev report, records or replays a path, and decides when a headless run is over.
#pragma once

#include <memory>
#include <optional>

#include "CommandLine.h"

namespace engine {
class Engine;
}
class DevReport;

class DevSession {
public:
    // Checks the developer options once the game's content is registered: the exit code when
    // the run ends here (--list-scenes, a bad value), else none.
    static std::optional<int> check(const CommandLine& options);
    // True when the options ask for a developer session at all.
    static bool wanted(const CommandLine& options);

    DevSession(engine::Engine& engine, const CommandLine& options);
    ~DevSession();
    // After each frame; true when the run should end (a headless race is over or out of time).
    bool afterFrame(int frame);
    // Prints the report; the run's exit code (3 when a headless debug race could not end).
    int finish();

private:
    void attachPathTools();

    engine::Engine& engine_;
    const CommandLine& options_;
    std::unique_ptr<DevReport> report_;
    bool headlessRace_ = false;
    bool timedOut_ = false;
    bool recorderAttached_ = false, ghostAttached_ = false;
};
