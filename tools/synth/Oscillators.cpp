/*
 * Generates waveforms from a phase counted in turns, which saw and square read before advancing,
 * so the starting phase is heard in the first sample. Both soften their jumps with polyBlep.
 */
#include "Oscillators.h"

#include <cmath>
#include <cstdint>

#include "SynthMath.h"

namespace synth {
namespace {

// Expects t in 0..1 and corrects one sample either side of the wrap. At t = 0 it returns -1, which
// pulls the saw's -1 up to 0, the middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

double PolyBlepOscillator::saw(double hz) {
    const double dt = hz / kSampleRate;
    const double v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

double PolyBlepOscillator::square(double hz) {
    const double dt = hz / kSampleRate;
    double v = phase_ < 0.5 ? 1.0 : -1.0;
    v += polyBlep(phase_, dt);
    double shifted = phase_ + 0.5;
    shifted -= std::floor(shifted);
    v -= polyBlep(shifted, dt);
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

double wholeHzSine(int hz, size_t sample, double phaseTurns) {
    const uint64_t cycles = (static_cast<uint64_t>(hz) * sample) % static_cast<uint64_t>(kSampleRate);
    return sineTurns(static_cast<double>(cycles) / kSampleRate + phaseTurns);
}

}  // namespace synth
