/*
 * Ties resource paths to the functions that synthesise them and renders a chosen recipe to WAV
 * bytes. A caller takes a recipe from the list or looks it up by path, then passes it to
 * renderWav, which seeds a generator, runs the recipe and encodes the signal.
 */
#include "ClipCatalog.h"

#include "EffectSounds.h"
#include "EngineLoops.h"
#include "MusicComposer.h"
#include "engine/audio/WavFile.h"

namespace synth {

const std::vector<ClipRecipe>& clipCatalog() {
    // Built once, on the first call, and kept until the program ends, so the pointers findRecipe
    // hands out stay valid.
    static const std::vector<ClipRecipe> catalog = {
        {"Audio/Effects/CarSounds/EngineLowAccel", true, [](SynthRandom& r) { return engineLoop(kLowAccel, r); }},
        {"Audio/Effects/CarSounds/EngineLowDecel", true, [](SynthRandom& r) { return engineLoop(kLowDecel, r); }},
        {"Audio/Effects/CarSounds/EngineHighAccel", true, [](SynthRandom& r) { return engineLoop(kHighAccel, r); }},
        {"Audio/Effects/CarSounds/EngineHighDecel", true, [](SynthRandom& r) { return engineLoop(kHighDecel, r); }},
        {"Audio/Effects/CarSounds/Skid", true, skidLoop},
        {"Audio/Effects/CarSounds/Wind", true, windLoop},
        {"Audio/Effects/Boost/Boost", true, boostLoop},
        {"Audio/Effects/Rocket/RocketFlight", true, rocketFlightLoop},
        {"Audio/Effects/Rocket/Explosion", false, explosion},
        {"Audio/Effects/Countdown/BeepLow", false, [](SynthRandom&) { return beep(440, 0.6); }},
        {"Audio/Effects/Countdown/BeepHigh", false, [](SynthRandom&) { return beep(880, 1.2); }},
        {"Audio/Music/MenuTheme01", true, [](SynthRandom& r) { return composeMusic(kMenuTheme01, r); }},
        {"Audio/Music/MenuTheme02", true, [](SynthRandom& r) { return composeMusic(kMenuTheme02, r); }},
    };
    return catalog;
}

const ClipRecipe* findRecipe(const std::string& path) {
    for (const auto& r : clipCatalog())
        if (r.path == path) return &r;
    return nullptr;
}

std::string renderWav(const ClipRecipe& recipe, uint64_t seed) {
    // The path goes into the seed and the generator is new on each call, so a clip's bytes do not
    // depend on which clips were rendered before it.
    SynthRandom random(clipSeed(seed, recipe.path));
    return engine::WavFile::encode(toClip(recipe.make(random), recipe.path));
}

}  // namespace synth
