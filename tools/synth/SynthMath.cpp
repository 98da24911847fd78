/*
 * Evaluates sine and exponential by shrinking the argument to a small range and summing a short
 * series there. The pitch and decay helpers build on exponential.
 */
#include "SynthMath.h"

#include <cmath>

namespace synth {

double sineTurns(double x) {
    double t = x - std::floor(x) - 0.5;  // -0.5..0.5; sin(2 pi x) = -sin(2 pi t)
    // Folds t into a quarter turn either side of zero, where the series is accurate. For x = 0.1,
    // t goes from -0.4 to -0.1 and the result is +0.588.
    if (t > 0.25) t = 0.5 - t;
    else if (t < -0.25) t = -0.5 - t;
    const double y = kTwoPi * t;  // -pi/2..pi/2
    const double y2 = y * y;
    // Taylor series to y^13: error below 1e-9 on this range.
    double s = 1.0 / 6227020800.0;
    s = s * -y2 + 1.0 / 39916800.0;
    s = s * -y2 + 1.0 / 362880.0;
    s = s * -y2 + 1.0 / 5040.0;
    s = s * -y2 + 1.0 / 120.0;
    s = s * -y2 + 1.0 / 6.0;
    s = s * -y2 + 1.0;
    return -(y * s);
}

double exponential(double x) {
    constexpr double ln2 = 0.6931471805599453;
    if (x < -700.0) return 0.0;
    // Splits x so that e^x = 2^k * e^r: x = 1 gives k = 1 and r = 0.307.
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;  // |r| <= ln2 / 2
    double sum = 1.0, term = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term = term * r / n;
        sum += term;
    }
    return std::ldexp(sum, static_cast<int>(k));
}

double power2(double x) { return exponential(x * 0.6931471805599453); }

double noteHz(double midiNote) { return 440.0 * power2((midiNote - 69.0) / 12.0); }

double decayPerSample(double seconds) { return exponential(-1.0 / (seconds * kSampleRate)); }

}  // namespace synth
