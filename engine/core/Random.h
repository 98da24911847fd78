// The run's seeded random generator. Our own generator (xoshiro256**) and our own range
// mappings, so the same seed gives the same race on every platform and standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x7173ULL) { reseed(seed); }

    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint64_t nextU64();
    // Uniform in [0, 1).
    double nextDouble();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    float value() { return static_cast<float>(nextDouble()); }

private:
    uint64_t seed_ = 0;
    uint64_t state_[4]{};
};

}  // namespace engine
