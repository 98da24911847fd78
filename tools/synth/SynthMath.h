// Arithmetic-only replacements for sin and exp, so that the same seed gives the same bytes on
// every machine and C library: only +, -, *, /, floor and ldexp, all exact in IEEE doubles.
#pragma once

namespace synth {

inline constexpr int kSampleRate = 22050;  // Hz, every generated clip
inline constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi x): x counts whole turns.
double sineTurns(double x);
// e^x (accurate to about 1e-12 relative over the range sounds use).
double exponential(double x);
// 2^x.
double power2(double x);
// The frequency (Hz) of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);
// A decay factor per sample that falls to 1/e in `seconds`.
double decayPerSample(double seconds);

}  // namespace synth
