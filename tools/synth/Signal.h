// Sample buffers and the few filters the generator needs. "Loop" filters run twice round the
// buffer and keep the second pass, so the filter's state where the loop ends matches where it
// starts and the filtered loop stays seamless.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SynthRandom.h"
#include "engine/audio/AudioClip.h"

namespace synth {

using Signal = std::vector<double>;

size_t samplesFor(double seconds);

// A one-pole low-pass filter; `cutoffHz` may change per sample through setCutoff.
class OnePole {
public:
    explicit OnePole(double cutoffHz) { setCutoff(cutoffHz); }
    void setCutoff(double cutoffHz);
    double lowpass(double x) { return state_ += coefficient_ * (x - state_); }
    double highpass(double x) { return x - lowpass(x); }

private:
    double coefficient_ = 0.0;
    double state_ = 0.0;
};

// A resonant band-pass (constant peak gain), for squeals and whistles.
class BandPass {
public:
    BandPass(double centreHz, double q);
    double process(double x);

private:
    double b0_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// White noise that loops without a seam (any sample follows any other in white noise).
Signal whiteNoise(size_t samples, SynthRandom& random);
void lowpassLoop(Signal& s, double cutoffHz);
void highpassLoop(Signal& s, double cutoffHz);
void bandPassLoop(Signal& s, double centreHz, double q);

void addScaled(Signal& into, const Signal& from, double gain);
// Scales so that the loudest sample is `peak` (0..1 of full scale).
void normalisePeak(Signal& s, double peak);
// Linear fades from exact silence at the first sample and to exact silence at the last.
void fadeEdges(Signal& s, double inSeconds, double outSeconds);

// Quantises to a mono 16-bit clip at kSampleRate.
engine::AudioClip toClip(const Signal& s, const std::string& name);

}  // namespace synth
