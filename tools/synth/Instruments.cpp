/*
 * Shapes a sine, oscillator or noise source with filters and decays, then with one shared envelope
 * that brings the buffer to zero at its last sample. Oscillator and filter state lives inside a
 * single call, so notes influence one another only through the SynthRandom passed in, whose draws
 * advance the caller's stream. addWrapped then sums finished buffers into the piece without
 * limiting them, so peaks may pass 1.0 until the piece is normalised.
 */
#include "Instruments.h"

#include <algorithm>

#include "Oscillators.h"
#include "SynthMath.h"

namespace synth {
namespace {

// Attack, then hold, then release to silence by the note's end.
double envelope(size_t i, size_t n, size_t attack, size_t release) {
    double g = 1.0;
    if (i < attack) g = static_cast<double>(i) / attack;
    // Taking the smaller ramp lets a note shorter than attack plus release rise until the ramps
    // cross and then fall, without a jump. With n = 100 and release = 10, sample 90 gets 0.9 and
    // sample 99 gets 0.
    if (i + release >= n) g = std::min(g, static_cast<double>(n - 1 - i) / release);
    return g;
}

}  // namespace

Signal padNote(double hz, double seconds, SynthRandom& random) {
    Signal out(samplesFor(seconds));
    PolyBlepOscillator a(random.uniform()), b(random.uniform());
    OnePole tone(1100.0);
    const size_t attack = samplesFor(0.35), release = samplesFor(0.5);
    // The detuned pair drifts in and out of phase: at 220 Hz the saws run at 219.34 and 220.66 Hz
    // and beat about 1.3 times a second.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = envelope(i, out.size(), attack, release) * tone.lowpass(a.saw(hz * 0.997) + b.saw(hz * 1.003));
    return out;
}

Signal bassNote(double hz, double seconds) {
    Signal out(samplesFor(seconds));
    PolyBlepOscillator osc;
    OnePole tone(500.0);
    const double decay = decayPerSample(0.25);
    double pluck = 1.0;
    const size_t attack = samplesFor(0.004), release = samplesFor(0.03);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = envelope(i, out.size(), attack, release) * (0.4 + 0.6 * pluck) * tone.lowpass(osc.square(hz));
        pluck *= decay;
    }
    return out;
}

Signal bellNote(double hz, double seconds) {
    Signal out(samplesFor(seconds));
    const double decay = decayPerSample(0.18);
    double ring = 1.0;
    double phase = 0.0;
    const size_t attack = samplesFor(0.002), release = samplesFor(0.02);
    for (size_t i = 0; i < out.size(); ++i) {
        const double modulator = sineTurns(2.0 * phase);
        // ring scales the modulation depth as well as the level, so the overtones thin out as the
        // note fades.
        out[i] = envelope(i, out.size(), attack, release) * ring * sineTurns(phase + 0.25 * ring * modulator);
        ring *= decay;
        phase += hz / kSampleRate;
        // Truncation equals floor here because phase is not negative; dropping whole turns changes
        // neither sine.
        phase -= static_cast<double>(static_cast<long long>(phase));
    }
    return out;
}

Signal leadNote(double hz, double seconds) {
    Signal out(samplesFor(seconds));
    PolyBlepOscillator osc;
    OnePole tone(2200.0);
    const size_t attack = samplesFor(0.01), release = samplesFor(0.06), vibratoStart = samplesFor(0.15);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double vibrato = i > vibratoStart ? 0.006 * sineTurns(5.0 * t) : 0.0;
        out[i] = envelope(i, out.size(), attack, release) * tone.lowpass(osc.square(hz * (1.0 + vibrato)));
    }
    return out;
}

Signal kickDrum() {
    Signal out(samplesFor(0.35));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The falling pitch (120 Hz towards 45 Hz) is summed into phase sample by sample;
        // multiplying the current pitch by t instead would bend the sweep.
        phase += (45.0 + 75.0 * exponential(-t / 0.04)) / kSampleRate;
        out[i] = envelope(i, out.size(), 8, samplesFor(0.05)) * exponential(-t / 0.18) * sineTurns(phase);
    }
    return out;
}

Signal snareDrum(SynthRandom& random) {
    Signal out(samplesFor(0.25));
    OnePole high(1000.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Noise takes one draw per sample, so changing the drum's length shifts what later users
        // of the same stream receive.
        const double rattle = high.highpass(random.bipolar()) * exponential(-t / 0.12);
        const double body = 0.6 * sineTurns(190.0 * t) * exponential(-t / 0.06);
        out[i] = envelope(i, out.size(), 8, samplesFor(0.03)) * (rattle + body);
    }
    return out;
}

Signal hiHat(SynthRandom& random, bool open) {
    Signal out(samplesFor(open ? 0.3 : 0.08));
    OnePole high(6000.0);
    const double decay = open ? 0.12 : 0.03;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out[i] = envelope(i, out.size(), 4, samplesFor(0.02)) * high.highpass(random.bipolar()) * exponential(-t / decay);
    }
    return out;
}

void addWrapped(Signal& piece, size_t start, const Signal& note, double gain) {
    const size_t n = piece.size();
    if (n == 0) return;
    // With a piece of 100 samples, a 20-sample note at 90 puts its last ten samples on 0 to 9.
    for (size_t i = 0; i < note.size(); ++i) piece[(start + i) % n] += gain * note[i];
}

}  // namespace synth
