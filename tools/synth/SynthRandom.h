// The generator's own random numbers (SplitMix64), fixed here so that a seed means the same
// sounds whatever the standard library or the engine's generator does.
#pragma once

#include <cstdint>
#include <string_view>

namespace synth {

class SynthRandom {
public:
    explicit SynthRandom(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // 0 <= u < 1.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // -1 <= v < 1, white noise.
    double bipolar() { return 2.0 * uniform() - 1.0; }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

private:
    uint64_t state_;
};

// A clip's own seed from the run's seed and the clip's path, so clips do not shift when one is added.
inline uint64_t clipSeed(uint64_t seed, std::string_view path) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : path) h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
    return SynthRandom(seed ^ h).next();
}

}  // namespace synth
