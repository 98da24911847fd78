/*
 * Turns a race's settings into price parts by stateless lookups; only the track lookup can answer
 * with no value, while an unlisted difficulty falls back to 1.
 */
#include "frontend/menu/MenuPricing.h"

#include <algorithm>

std::optional<float> MenuPricing::TrackBasePrice(AvailableMaps map) {
    switch (map) {
    case AvailableMaps::Hills: return 400.0f;
    case AvailableMaps::Desert: return 300.0f;
    case AvailableMaps::Port: return 550.0f;
    case AvailableMaps::BrisasCircuit: return 250.0f;
    case AvailableMaps::PellusCircuit: return 150.0f;
    default: return std::nullopt;
    }
}

// The 0.5 and 6 ends match kLowestVersusFactor and kHighestVersusFactor.
float MenuPricing::VersusFactor(AvailableKis ki) {
    switch (ki) {
    case AvailableKis::EASY: return 0.5f;
    case AvailableKis::MEDIUM: return 1.0f;
    case AvailableKis::HARD: return 2.0f;
    case AvailableKis::EXTREME: return 3.0f;
    case AvailableKis::IMPOSSIBLE: return 6.0f;
    default: return 1.0f;
    }
}

float MenuPricing::TournamentFactor(AvailableKis ki) {
    switch (ki) {
    case AvailableKis::EASY: return 1.0f;
    case AvailableKis::MEDIUM: return 2.5f;
    case AvailableKis::HARD: return 4.0f;
    case AvailableKis::EXTREME: return 6.0f;
    case AvailableKis::IMPOSSIBLE: return 8.0f;
    default: return 1.0f;
    }
}

// One lap gives 1, three give 2 and four reach the 2.5 cap; zero or fewer laps are lifted to 1.
float MenuPricing::LapsFactor(int laps) { return std::clamp((laps - 1) * 0.5f + 1.0f, 1.0f, 2.5f); }
