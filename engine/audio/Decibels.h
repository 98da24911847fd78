// Level and decibel conversions shared by the mixer and the game's volume settings.
#pragma once

namespace engine {

// The mixer treats this level (dB) and anything below it as silence.
inline constexpr float kSilenceDecibels = -80.0f;
// The loudest a mixer volume may be set (dB).
inline constexpr float kMaxMixerDecibels = 20.0f;

// A level from 0 to 1 (a settings slider) as decibels: 20 log10(level), exactly -80 dB at 0.
// Levels outside 0..1 are clamped first, so a slider overshoot cannot push the mixer above 0 dB;
// tiny levels whose logarithm falls below -80 dB give -80 dB, and so does NaN.
float levelToDecibels(float level);

// A volume in decibels as a linear gain factor; exactly 0 at or below -80 dB, NaN counts as silence.
float decibelsToGain(float decibels);

}  // namespace engine
