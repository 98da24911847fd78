/*
 * Reads a track's fog from JSON and copies it into the renderer's current settings. Loading checks
 * everything before a value is returned, so apply can copy the fields without testing them again.
 * A missing asset and an asset without a "fog" entry both end as an empty optional, which apply
 * turns into disabled fog.
 */
#include "scenes/TrackEnvironment.h"

#include <cmath>

#include "engine/core/Resources.h"

#if __has_include("engine/render/RenderSettings.h")
#include "engine/render/RenderSettings.h"
#define TILTRALLY_TRACK_ENVIRONMENT_RENDERS 1
#endif

namespace {

// Marked noreturn because callers go on to use the value they just tested, with no else branch.
[[noreturn]] void fail(const std::string& path, const std::string& what) {
    throw engine::ResourceError("track environment " + path + ": " + what);
}

// Fetches a required number: a missing key, another JSON type and a non-finite value all fail with
// the same message.
float number(const nlohmann::ordered_json& object, const char* key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number() || !std::isfinite(it->get<double>()))
        fail(path, std::string("\"") + key + "\" must be a number");
    return it->get<float>();
}

}  // namespace

TrackEnvironment TrackEnvironment::load(const std::string& track) {
    const std::string path = "Maps/" + track + "/Environment";
    // Absence is tested before loading, so only a file that exists can raise an error about its
    // content.
    if (!engine::Resources::findFile(path, {".json"})) return {};
    return fromJson(engine::Resources::loadJson(path), path);
}

TrackEnvironment TrackEnvironment::fromJson(const nlohmann::ordered_json& json, const std::string& path) {
    if (!json.is_object()) fail(path, "must be a JSON object");
    TrackEnvironment environment;
    const auto fogJson = json.find("fog");
    if (fogJson == json.end()) return environment;
    if (!fogJson->is_object()) fail(path, "\"fog\" must be an object");
    Fog fog;
    const auto colour = fogJson->find("colour");
    if (colour == fogJson->end() || !colour->is_array() || colour->size() != 3)
        fail(path, "\"fog.colour\" must be an array of 3 numbers");
    for (int i = 0; i < 3; ++i) {
        const auto& c = (*colour)[static_cast<size_t>(i)];
        // The type test must come first, since get<double> throws the JSON library's own error on
        // a string. Both ends of the range are allowed.
        if (!c.is_number() || !(c.get<double>() >= 0.0 && c.get<double>() <= 1.0))
            fail(path, "\"fog.colour\" channels must lie between 0 and 1");
        fog.colour[i] = c.get<float>();
    }
    fog.start_m = number(*fogJson, "start_m", path);
    fog.end_m = number(*fogJson, "end_m", path);
    // Equal distances are refused as well: linear fog divides by end minus start, so 40 and 40
    // would leave a zero divisor.
    if (fog.start_m < 0.0f || fog.end_m <= fog.start_m) fail(path, "the fog must end beyond where it starts");
    environment.fog = fog;
    return environment;
}

void TrackEnvironment::apply() const {
#ifdef TILTRALLY_TRACK_ENVIRONMENT_RENDERS
    // Taken by reference, so the assignments below change the shared settings directly.
    engine::Fog& target = engine::RenderSettings::current().fog;
    target.enabled = fog.has_value();
    if (fog) {
        target.mode = engine::FogMode::Linear;
        target.colour = fog->colour;
        target.start = fog->start_m;
        target.end = fog->end_m;
    }
#endif
}
