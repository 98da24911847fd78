/*
 * Provides the sample-level steps shared by the sounds: length conversion, filters, mixing, level
 * control and the final conversion to 16 bits. Filters carry state from sample to sample, so the
 * loop versions run one filter object over the buffer twice. Samples stay unbounded doubles until
 * toClip clamps them, so scaling belongs before that call.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

#include "SynthMath.h"

namespace synth {

// Rounds to the nearest sample, halves upwards: 0.25 s is 5512.5 samples and becomes 5513. The
// length must not be negative.
size_t samplesFor(double seconds) { return static_cast<size_t>(std::floor(seconds * kSampleRate + 0.5)); }

// Leaves state_ alone, so the cutoff can move mid-signal without a jump. At 1000 Hz the
// coefficient is about 0.25.
void OnePole::setCutoff(double cutoffHz) { coefficient_ = 1.0 - exponential(-kTwoPi * cutoffHz / kSampleRate); }

BandPass::BandPass(double centreHz, double q) {
    const double w = centreHz / kSampleRate;  // turns per sample
    const double cosw = sineTurns(w + 0.25);
    const double alpha = sineTurns(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

double BandPass::process(double x) {
    const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first, or both delays would hold the same sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

Signal whiteNoise(size_t samples, SynthRandom& random) {
    Signal s(samples);
    for (auto& v : s) v = random.bipolar();
    return s;
}

namespace {
// step must keep its state between the passes; the first one discards its output and leaves s
// unchanged.
template <typename Fn>
void twiceRound(Signal& s, Fn&& step) {
    for (double v : s) step(v);  // settle the state on the loop's own sound
    for (auto& v : s) v = step(v);
}
}  // namespace

void lowpassLoop(Signal& s, double cutoffHz) {
    OnePole f(cutoffHz);
    twiceRound(s, [&](double x) { return f.lowpass(x); });
}

void highpassLoop(Signal& s, double cutoffHz) {
    OnePole f(cutoffHz);
    twiceRound(s, [&](double x) { return f.highpass(x); });
}

void bandPassLoop(Signal& s, double centreHz, double q) {
    BandPass f(centreHz, q);
    twiceRound(s, [&](double x) { return f.process(x); });
}

void addScaled(Signal& into, const Signal& from, double gain) {
    for (size_t i = 0; i < into.size() && i < from.size(); ++i) into[i] += gain * from[i];
}

void normalisePeak(Signal& s, double peak) {
    double loudest = 0.0;
    for (double v : s) loudest = std::max(loudest, std::fabs(v));
    // Silence has no peak to scale and would divide by zero.
    if (loudest <= 0.0) return;
    const double gain = peak / loudest;
    for (auto& v : s) v *= gain;
}

void fadeEdges(Signal& s, double inSeconds, double outSeconds) {
    const size_t n = s.size();
    const size_t in = std::min(n, samplesFor(inSeconds));
    const size_t out = std::min(n, samplesFor(outSeconds));
    // A zero-length fade skips its loop and so its division. Where the two fades overlap, their
    // gains multiply.
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<double>(i) / out;
}

engine::AudioClip toClip(const Signal& s, const std::string& name) {
    std::vector<int16_t> samples(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Clamping first keeps the result within -32767..32767, so the cast cannot overflow.
        const double scaled = std::clamp(s[i], -1.0, 1.0) * 32767.0;
        samples[i] = static_cast<int16_t>(std::floor(scaled + 0.5));
    }
    return engine::AudioClip(name, 1, kSampleRate, std::move(samples));
}

}  // namespace synth
