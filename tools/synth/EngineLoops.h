// The four one-second engine loops the engine sound blends by speed: low and high engine
// speed, each under load (accelerating) and off load (decelerating). The high loops fire four
// times as fast as the low ones, matching the engine sound's 0.25 pitch factor on the high
// channels, so the hand-over between them keeps the same note.
#pragma once

#include "Signal.h"
#include "SynthRandom.h"

namespace synth {

struct EngineLoopStyle {
    int firingHz;       // whole Hz, even: the half-order partials must be whole too
    double brightness;  // 0..1, how slowly the partials fall off
    double burble;      // 0..1, cycle-to-cycle unevenness and half-order partials
    double rasp;        // 0..1, combustion noise on each firing
};

inline constexpr EngineLoopStyle kLowAccel{36, 0.6, 0.25, 0.30};
inline constexpr EngineLoopStyle kLowDecel{36, 0.2, 0.60, 0.15};
inline constexpr EngineLoopStyle kHighAccel{144, 0.8, 0.15, 0.35};
inline constexpr EngineLoopStyle kHighDecel{144, 0.35, 0.40, 0.20};

Signal engineLoop(const EngineLoopStyle& style, SynthRandom& random);

}  // namespace synth
