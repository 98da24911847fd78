// How long a race waits for a player who is still out once every opponent is home: one more lap
// at the winner's pace after the last opponent crossed the line. Past that the race is over for
// the player, who is ranked behind the finishers by position (a demo or headless race whose player
// cannot get home would otherwise never end).
#pragma once

#include <cstdint>
#include <optional>

class Race;

class PlayerTimeLimit {
public:
    // The race time (ms from the race's start) by which the players still out must be home; empty
    // while an opponent is still out, when there are no opponents, or when every player is home.
    static std::optional<int64_t> Deadline_ms(const Race& race);
};
