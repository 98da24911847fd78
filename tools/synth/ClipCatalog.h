// Every clip the game plays, by resource path under assets/, with the recipe that makes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace synth {

inline constexpr uint64_t kDefaultSeed = 1;

struct ClipRecipe {
    std::string path;  // resource path without ".wav", e.g. "Audio/Effects/Boost/Boost"
    bool loops;        // seamless loop, or a one-shot that starts and ends in silence
    std::function<Signal(SynthRandom&)> make;
};

const std::vector<ClipRecipe>& clipCatalog();
const ClipRecipe* findRecipe(const std::string& path);

// The clip's WAV file bytes for a run seed; the same seed always gives the same bytes.
std::string renderWav(const ClipRecipe& recipe, uint64_t seed);

}  // namespace synth
