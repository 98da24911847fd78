/*
 * Spreads a 64-bit seed over four state words and derives every kind of draw from nextU64. The
 * order of calls is part of the result: one draw more or less shifts all later values.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    // Even seed 0 gives well-mixed words; an all-zero state would produce zeros for ever.
    uint64_t x = seed;
    for (auto& word : state_) word = splitMix64(x);
}

uint64_t Random::nextU64() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the result stays below 1.
double Random::nextDouble() { return static_cast<double>(nextU64() >> 11) * 0x1.0p-53; }

int Random::range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw and leaves the sequence where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span can exceed an int. For range(-2, 3) the span is 5, and a draw
    // of 13 gives -2 + 3 = 1.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(nextU64() % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    const double t = static_cast<double>(nextU64() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
}

}  // namespace engine
