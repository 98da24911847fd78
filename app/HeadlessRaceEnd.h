// Ends a headless quick race (or tournament) by itself: once the results list every participant
// (a tournament: once the last standings are out, pressing Continue on every table before); a
// versus race whose player is still out when the opponents are home ends at the player's time
// limit (PlayerTimeLimit) with the finishers by time and the rest by position. When a race cannot
// end, a line names who is missing: their cars could not be built, or the race ran past 3 minutes
// of game time per lap plus one.
#pragma once

#include <optional>
#include <string>

#include "core/GameMode.h"
#include "core/ResultsTextPrinter.h"

class Race;
namespace engine {
class Engine;
}

class HeadlessRaceEnd {
public:
    static constexpr int kExitCannotEnd = 3;
    static constexpr double kSecondsPerLap = 180.0;  // game time allowed per lap, plus one lap more

    HeadlessRaceEnd(engine::Engine& engine, GameMode gameMode, std::FILE* out = stdout);
    ~HeadlessRaceEnd();
    HeadlessRaceEnd(const HeadlessRaceEnd&) = delete;
    HeadlessRaceEnd& operator=(const HeadlessRaceEnd&) = delete;

    // After each frame: the exit code once the run is over.
    std::optional<int> AfterFrame();
    const ResultsTextPrinter& printer() const { return printer_; }

private:
    Race* CurrentRace() const;
    std::string MissingParticipants(const Race& race, bool onlyWithoutCar, size_t& count) const;
    // Prints the results of a race that is over with players still out; the exit code.
    int EndWithPlayersOut(const Race& race, int64_t raceTime_ms);

    engine::Engine& engine_;
    GameMode gameMode_;
    ResultsTextPrinter printer_;
    const Race* race_ = nullptr;
    double raceSeenAt_s_ = 0.0;
    int handledTables_ = 0;
};
