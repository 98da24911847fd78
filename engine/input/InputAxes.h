// Named input axes read from keys: each axis has positive and negative keys and moves its value
// toward the keys' target (+1, -1, or 0 when none or both sides are held) at `speed` per second.
// Reversing snaps the value to 0 first, so a car steering left answers a right key at once.
//
// Read from the asset "Input/InputAxes" (JSON):
//   {"axes": [{"name": "Horizontal", "positive": ["D", "Right"], "negative": ["A", "Left"], "speed": 3}]}
// An unknown axis name reads 0 and is reported once.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Key.h"

namespace engine {

class InputState;

class InputAxes {
public:
    static constexpr const char* kAsset = "Input/InputAxes";
    static constexpr float kDefaultSpeed = 3.0f;  // units per second

    struct Axis {
        std::string name;
        std::vector<Key> positive, negative;
        float speed = kDefaultSpeed;
        float value = 0.0f;
    };

    InputAxes() = default;
    // Throws std::invalid_argument naming `source` on bad data (unknown key, missing name, bad speed).
    static InputAxes fromJson(const nlohmann::json& json, std::string_view source);

    // Moves every axis toward its keys' target; dt in seconds.
    void update(const InputState& keys, float dt);
    float get(std::string_view name);
    bool has(std::string_view name) const;
    const std::vector<Axis>& axes() const { return axes_; }

private:
    std::vector<Axis> axes_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
