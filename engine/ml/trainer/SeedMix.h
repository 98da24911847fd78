// Derives independent seeds from a base seed and indices (generation, candidate, episode), so
// every draw in training can be made again on any thread in any order.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

inline uint64_t mixSeed(uint64_t seed, std::initializer_list<uint64_t> indices) {
    auto finalise = [](uint64_t z) {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    uint64_t h = finalise(seed + 0x9E3779B97F4A7C15ULL);
    for (uint64_t i : indices) h = finalise(h ^ (i + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2)));
    return h;
}

}  // namespace engine
