// What a developer run (--dev --scene ...) asks of the debug race and the test scenes. Unset
// values leave the scene's own choices; nothing outside a developer run sets them.
#pragma once

#include <optional>

#include "core/AvailableMaps.h"
#include "core/RaceDirection.h"
#include "core/SingleMultiPlayerMode.h"

struct DevRaceOptions {
    static inline std::optional<RaceDirection> direction;        // the debug race's DEBUG_RACE_direction
    static inline std::optional<int> laps;                       // the debug race's total races
    static inline std::optional<SingleMultiPlayerMode> mode;     // GenerateRace_Debug's mode
    static inline std::optional<AvailableMaps> track;            // the track of a test scene that takes one
    static inline bool editor = false;                           // --editor: the developer desktop view
    static inline std::optional<int> testDrivers;                // rule-based test drivers instead of the player

    static void Reset() {
        direction.reset();
        laps.reset();
        mode.reset();
        track.reset();
        editor = false;
        testDrivers.reset();
    }
};
