// Key-driven input axes and their asset form.
#include "engine/input/InputAxes.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/math/Interpolation.h"

namespace engine {

InputAxes InputAxes::fromJson(const nlohmann::json& json, std::string_view source) {
    // Always throws, so the code after a failed check never runs; that is what makes the later
    // *key valid.
    auto fail = [&](const std::string& what) { throw std::invalid_argument(fmt::format("{}: {}", source, what)); };
    if (!json.is_object() || !json.contains("axes") || !json["axes"].is_array()) fail("needs an array \"axes\"");
    InputAxes result;
    for (const auto& entry : json["axes"]) {
        Axis axis;
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) fail("an axis without a name");
        axis.name = entry["name"].get<std::string>();
        // get() and has() stop at the first match, so a second axis of the same name could never
        // be read.
        if (result.has(axis.name)) fail("axis \"" + axis.name + "\" named twice");
        auto keys = [&](const char* field, std::vector<Key>& out) {
            // Both key lists are optional; an axis with neither stays at 0.
            if (!entry.contains(field)) return;
            if (!entry[field].is_array()) fail(fmt::format("axis \"{}\": \"{}\" must be a list of keys", axis.name, field));
            for (const auto& k : entry[field]) {
                // An entry that is not a string ends in the same error as an unknown name, and
                // dump() can print either.
                const auto key = k.is_string() ? keyFromName(k.get<std::string>()) : std::nullopt;
                if (!key) fail(fmt::format("axis \"{}\": unknown key {}", axis.name, k.dump()));
                out.push_back(*key);
            }
        };
        keys("positive", axis.positive);
        keys("negative", axis.negative);
        if (entry.contains("speed")) {
            if (!entry["speed"].is_number()) fail(fmt::format("axis \"{}\": speed is not a number", axis.name));
            axis.speed = entry["speed"].get<float>();
            // Written as a negation so that NaN fails too. A speed of 0 would leave the axis
            // stuck.
            if (!(axis.speed > 0.0f) || !std::isfinite(axis.speed))
                fail(fmt::format("axis \"{}\": speed must be above 0", axis.name));
        }
        result.axes_.push_back(std::move(axis));
    }
    return result;
}

void InputAxes::update(const InputState& keys, float dt) {
    // Also turns away a NaN dt, which would otherwise spoil the stored values.
    if (!(dt > 0.0f)) return;
    auto held = [&](const std::vector<Key>& list) {
        for (Key k : list)
            if (keys.getKey(k)) return true;
        return false;
    };
    for (auto& axis : axes_) {
        // Both sides held gives 1 - 1 = 0, the same as none held.
        const float target = (held(axis.positive) ? 1.0f : 0.0f) - (held(axis.negative) ? 1.0f : 0.0f);
        // The product is negative only when the keys pull against the current value. At -0.6 with
        // a positive key held, the value drops to 0 and, with speed 3 and dt 0.02, reaches 0.06 in
        // the same update. On release the target is 0, so the product is 0 and the value eases
        // back instead of snapping.
        if (target * axis.value < 0.0f) axis.value = 0.0f;
        axis.value = math::moveTowards(axis.value, target, axis.speed * dt);
    }
}

bool InputAxes::has(std::string_view name) const {
    for (const auto& axis : axes_)
        if (axis.name == name) return true;
    return false;
}

float InputAxes::get(std::string_view name) {
    for (const auto& axis : axes_)
        if (axis.name == name) return axis.value;
    // insert() reports true only for a name not seen before, so an axis read every frame logs
    // once.
    if (reported_.insert(std::string(name)).second) Log::error("input axis \"{}\" is not set up; it reads 0", name);
    return 0.0f;
}

}  // namespace engine
