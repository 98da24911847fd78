// Band-limited saw and square (polyBLEP) and a tone of whole-hertz partials that repeats exactly
// every second, which is what keeps the one-second engine loops seamless.
#pragma once

#include <cstddef>

namespace synth {

// Advances with the frequency each sample; output -1..1.
class PolyBlepOscillator {
public:
    explicit PolyBlepOscillator(double startPhaseTurns = 0.0) : phase_(startPhaseTurns) {}
    double saw(double hz);
    double square(double hz);

private:
    double phase_;
};

// sin(2 pi (hz * sample / rate + phase)) for a whole-number `hz`, computed from the sample index
// modulo the rate, so it is periodic over one second to the last bit.
double wholeHzSine(int hz, size_t sample, double phaseTurns);

}  // namespace synth
