/*
 * Synthesises the effect sounds sample by sample from sines and filtered noise. Noise layers are
 * brought to a known peak before mixing, so the mix weights set their real balance, and the
 * finished signal is normalised again to its own level. The loops use lengths that hold whole
 * cycles of their tones and modulations; the one-shots fade at both ends instead. Random numbers
 * come from the caller's generator, so changing the number or order of draws changes the sound for
 * a given seed.
 */
#include "EffectSounds.h"

#include <cmath>
#include <cstdint>

#include "Oscillators.h"
#include "SynthMath.h"

namespace synth {
namespace {

constexpr size_t kOneSecond = static_cast<size_t>(kSampleRate);

// A whole-hertz tone with a whole-hertz vibrato: its phase repeats exactly every second.
// f(t) = hz + depth sin(2 pi v t), so the phase in turns is hz t - depth / (2 pi v) cos(2 pi v t).
double vibratoTone(int hz, int vibratoHz, double depthHz, size_t i) {
    // The remainder is taken in integers, so no rounding builds up: at i = kOneSecond it is 0
    // again, just as at i = 0.
    const double carrier = static_cast<double>((static_cast<uint64_t>(hz) * i) % kOneSecond) / kSampleRate;
    // The quarter-turn offset makes the sine a cosine. For 6 Hz and a depth of 30 Hz the phase
    // swings by 30 / (2 pi 6), about 0.8 turns.
    const double wobble = -depthHz / (kTwoPi * vibratoHz) * wholeHzSine(vibratoHz, i, 0.25);
    return sineTurns(carrier + wobble);
}

Signal filteredNoise(size_t n, SynthRandom& random, double lowHz, double highHz) {
    Signal s = whiteNoise(n, random);
    lowpassLoop(s, highHz);
    highpassLoop(s, lowHz);
    normalisePeak(s, 1.0);
    return s;
}

}  // namespace

Signal skidLoop(SynthRandom& random) {
    const size_t n = kOneSecond;
    Signal hiss = whiteNoise(n, random);
    bandPassLoop(hiss, 2400.0, 2.0);
    normalisePeak(hiss, 1.0);
    const double p2 = random.uniform(), p3 = random.uniform(), p5 = random.uniform();
    Signal out(n);
    for (size_t i = 0; i < n; ++i) {
        // Pitch and vibrato depth grow together, 950 by 30, 1900 by 60 and 2850 by 90 Hz, so the
        // overtones stay exact multiples of the base while it wavers.
        const double squeal = vibratoTone(950, 6, 30.0, i) + 0.35 * vibratoTone(1900, 6, 60.0, i) +
                              0.15 * vibratoTone(2850, 6, 90.0, i);
        const double flutter = 0.7 + 0.15 * wholeHzSine(2, i, p2) + 0.1 * wholeHzSine(3, i, p3) +
                               0.05 * wholeHzSine(5, i, p5);
        out[i] = flutter * squeal + 0.5 * hiss[i];
    }
    normalisePeak(out, 0.7);
    return out;
}

Signal boostLoop(SynthRandom& random) {
    const size_t n = kOneSecond;
    const Signal roar = filteredNoise(n, random, 40.0, 700.0);
    const Signal air = filteredNoise(n, random, 1500.0, 5000.0);
    Signal out(n);
    for (size_t i = 0; i < n; ++i) {
        double whine = 0.0;
        // Twelve harmonics at 1/k strength approximate a sawtooth, from 220 up to 2640 Hz.
        for (int k = 1; k <= 12; ++k) whine += wholeHzSine(220 * k, i, 0.0) / k;
        const double throb = 0.75 + 0.25 * wholeHzSine(8, i, 0.0);
        out[i] = roar[i] + 0.4 * air[i] + 0.3 * throb * whine;
    }
    normalisePeak(out, 0.75);
    return out;
}

Signal rocketFlightLoop(SynthRandom& random) {
    const size_t n = kOneSecond;
    const Signal hiss = filteredNoise(n, random, 1500.0, 9000.0);
    Signal whistleNoise = whiteNoise(n, random);
    bandPassLoop(whistleNoise, 4000.0, 3.0);
    normalisePeak(whistleNoise, 1.0);
    Signal out(n);
    for (size_t i = 0; i < n; ++i) out[i] = 0.5 * hiss[i] + 0.4 * whistleNoise[i] + 0.3 * vibratoTone(1320, 5, 30.0, i);
    normalisePeak(out, 0.7);
    return out;
}

Signal windLoop(SynthRandom& random) {
    const size_t n = 4 * kOneSecond;
    Signal low = whiteNoise(n, random);
    // Filtering twice makes the roll-off above 400 Hz steeper than one pass would.
    lowpassLoop(low, 400.0);
    lowpassLoop(low, 400.0);
    normalisePeak(low, 1.0);
    Signal whistle = whiteNoise(n, random);
    bandPassLoop(whistle, 900.0, 0.8);
    normalisePeak(whistle, 1.0);
    const double p1 = random.uniform(), p2 = random.uniform();
    Signal out(n);
    for (size_t i = 0; i < n; ++i) {
        // Gusts of a quarter, three quarters and one and a half cycles per second: whole cycles in 4 s.
        const double t = static_cast<double>(i) / kSampleRate;
        // The weights besides 0.55 add up to 0.45, so the gain stays between 0.1 and 1 and the
        // wind does not drop out or flip sign.
        const double gust = 0.55 + 0.25 * sineTurns(0.25 * t + p1) + 0.15 * sineTurns(0.75 * t + p2) +
                            0.05 * sineTurns(1.5 * t);
        out[i] = gust * (low[i] + 0.3 * whistle[i]);
    }
    normalisePeak(out, 0.6);
    return out;
}

Signal explosion(SynthRandom& random) {
    const size_t n = 2 * kOneSecond;
    Signal out(n);
    OnePole rumble(5000.0);
    double thumpPhase = 0.0;
    double crackle = 0.0;
    const double crackleDecay = decayPerSample(0.004);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The noise darkens as it fades: the cutoff starts at 5150 Hz, is near 1990 Hz after 0.25
        // s and settles towards 150 Hz.
        rumble.setCutoff(150.0 + 5000.0 * exponential(-t / 0.25));
        const double body = rumble.lowpass(random.bipolar()) * exponential(-t / 0.35);
        const double thumpHz = 35.0 + 95.0 * exponential(-t / 0.15);
        // The pitch slides from 130 Hz towards 35 Hz, so the phase is summed step by step;
        // multiplying the current pitch by t would give the wrong frequency during the slide.
        thumpPhase += thumpHz / kSampleRate;
        const double thump = 0.9 * sineTurns(thumpPhase) * exponential(-t / 0.5);
        // The chance of a new crackle is 0.4 percent per sample at first and dies away. A hit
        // replaces the level left by the one before.
        if (random.uniform() < 0.004 * exponential(-t / 0.3)) crackle = random.range(0.3, 1.0);
        crackle *= crackleDecay;
        out[i] = 1.6 * body + thump + 0.5 * crackle * random.bipolar();
    }
    normalisePeak(out, 0.9);
    fadeEdges(out, 0.002, 0.3);
    return out;
}

Signal beep(int hz, double seconds) {
    Signal out(samplesFor(seconds));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = wholeHzSine(hz, i, 0.0) + 0.25 * wholeHzSine(3 * hz, i, 0.0) + 0.1 * wholeHzSine(5 * hz, i, 0.0);
    normalisePeak(out, 0.6);
    fadeEdges(out, 0.005, 0.06);
    return out;
}

}  // namespace synth
