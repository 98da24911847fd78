/*
 * Builds one second of engine sound by adding sine partials at multiples of half the firing
 * frequency, then noise that swells with each firing. Partials and cycle gains are drawn once up
 * front; the sample loop only combines them, and the result is normalised at the end.
 */
#include "EngineLoops.h"

#include <cmath>

#include "Oscillators.h"
#include "SynthMath.h"

namespace synth {

Signal engineLoop(const EngineLoopStyle& style, SynthRandom& random) {
    const size_t n = static_cast<size_t>(kSampleRate);  // one second
    const int halfOrderHz = style.firingHz / 2;
    constexpr int kMaxPartialHz = 4000;
    constexpr int kMaxPartials = 80;

    struct Partial {
        int hz;
        double amplitude;
        double phase;
    };
    std::vector<Partial> partials;
    // Whichever limit comes first ends the list: at 36 Hz firing the count stops it at 80 x 18 =
    // 1440 Hz, at 144 Hz the ceiling stops it after 55 partials, at 3960 Hz.
    for (int k = 1; k <= kMaxPartials && k * halfOrderHz <= kMaxPartialHz; ++k) {
        const double order = 0.5 * k;  // multiples of the firing frequency
        const bool firingHarmonic = k % 2 == 0;
        const double falloff = 1.0 / (1.0 + 0.35 * order * order * (1.2 - style.brightness));
        const double amplitude = (firingHarmonic ? 1.0 : 0.6 * style.burble) * falloff;
        partials.push_back({k * halfOrderHz, amplitude, random.uniform()});
    }

    // One loudness per firing cycle, eased from one cycle to the next; cycle indices wrap with the loop.
    std::vector<double> cycleGain(static_cast<size_t>(style.firingHz));
    for (auto& g : cycleGain) g = 1.0 + style.burble * random.bipolar() * 0.5;

    Signal rasp = whiteNoise(n, random);
    lowpassLoop(rasp, 1800.0);
    highpassLoop(rasp, 200.0);
    normalisePeak(rasp, 1.0);

    Signal out(n);
    for (size_t i = 0; i < n; ++i) {
        double tone = 0.0;
        for (const auto& p : partials) tone += p.amplitude * wholeHzSine(p.hz, i, p.phase);
        const double cycles = static_cast<double>(i) * style.firingHz / kSampleRate;
        const size_t cycle = static_cast<size_t>(cycles);
        const double within = cycles - static_cast<double>(cycle);
        const double ease = 0.5 - 0.5 * sineTurns(within * 0.5 + 0.25);  // 0 -> 1 across the cycle
        // The last cycle eases towards cycleGain[0], the gain the loop starts with, so there is no
        // jump at the seam.
        const double gain = cycleGain[cycle % cycleGain.size()] * (1.0 - ease) +
                            cycleGain[(cycle + 1) % cycleGain.size()] * ease;
        const double pulse = 0.5 + 0.5 * wholeHzSine(style.firingHz, i, 0.0);
        // The fourth power narrows the pulse to a short burst: a half-height value of 0.5 drops to
        // 0.0625.
        const double pulse4 = pulse * pulse * pulse * pulse;
        out[i] = gain * tone + style.rasp * 3.0 * pulse4 * rasp[i];
    }
    normalisePeak(out, 0.7);
    return out;
}

}  // namespace synth
