// The price tables of a race: the track's base price, the laps factor and the difficulty
// factors of a versus race and of a tournament (coins).
#pragma once

#include <optional>

#include "core/AvailableMaps.h"
#include "opponents/AvailableKis.h"

struct MenuPricing {
    // None for a track without a price of its own (the previous base price stays).
    static std::optional<float> TrackBasePrice(AvailableMaps map);
    // clamp((laps - 1) x 0.5 + 1, 1, 2.5)
    static float LapsFactor(int laps);
    static float VersusFactor(AvailableKis ki);
    static float TournamentFactor(AvailableKis ki);
    static constexpr float kLowestVersusFactor = 0.5f;
    static constexpr float kHighestVersusFactor = 6.0f;
    static constexpr float kHighestLapsFactor = 2.5f;
    static constexpr float kTournamentBase = 1000.0f;
};
