/*
 * Converts linear levels to decibels and back, with -80 dB as silence: 0.5 becomes about -6.02 dB,
 * and -6.02 dB about 0.5.
 */
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine {

float levelToDecibels(float level) {
    if (!(level > 0.0f)) return kSilenceDecibels;  // also NaN
    const float clamped = std::min(level, 1.0f);
    return std::max(kSilenceDecibels, 20.0f * std::log10(clamped));
}

float decibelsToGain(float decibels) {
    if (!(decibels > kSilenceDecibels)) return 0.0f;  // also NaN
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
