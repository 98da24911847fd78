// Hermite evaluation and the JSON form of Curve.
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Builds curves from keys, points or JSON and evaluates them. The factories all end in the vector
// constructor, which leaves `keys_` finite and strictly rising in time. `Evaluate` relies on that
// order for its search and for a span that is never zero.
bool finite(const CurveKey& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) && std::isfinite(k.outTangent);
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Checked before sorting, because a NaN time would break the ordering that the sort's
    // comparison must provide.
    for (const auto& k : keys_)
        if (!finite(k)) throw std::invalid_argument("curve key with a number that is not finite");
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    // Equal times are neighbours once sorted, so comparing adjacent keys finds every duplicate.
    for (size_t i = 1; i < keys_.size(); ++i)
        if (keys_[i].time == keys_[i - 1].time)
            throw std::invalid_argument(fmt::format("two curve keys at time {}", keys_[i].time));
}

Curve Curve::fromPoints(std::initializer_list<std::pair<float, float>> points) {
    std::vector<CurveKey> keys;
    for (const auto& [t, v] : points) keys.push_back({t, v, 0.0f, 0.0f});
    return Curve(std::move(keys));
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A zero-length range would divide by zero below; it becomes a single key, and `valueEnd` is
    // ignored.
    if (timeStart == timeEnd) return Curve({{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Inner tangents equal to the slope make the Hermite segment a straight line. From (0, 200) to
    // (50, 300) both are 2.
    return Curve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) { return Linear(timeStart, value, timeEnd, value); }

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails both range tests below, and the search would then return end(), which must not be
    // dereferenced.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // `time` now lies strictly between the first and last keys, so `next` has a key before it and
    // is never end().
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time while `s` runs from 0 to 1, hence the factor `span`.
    // Flat keys (0, 200) and (50, 300) at time 25 give s = 0.5, h00 = h01 = 0.5 and a result of
    // 250.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

Curve Curve::fromJson(const nlohmann::json& json, std::string_view source) {
    auto fail = [&](const std::string& what) {
        throw std::invalid_argument(fmt::format("{}: curve {}", source, what));
    };
    if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) fail("needs an array \"keys\"");
    std::vector<CurveKey> keys;
    const auto& list = json["keys"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& k = list[i];
        if (!k.is_object()) fail(fmt::format("key {} is not an object", i));
        auto number = [&](const char* field, bool required) -> float {
            if (!k.contains(field)) {
                if (required) fail(fmt::format("key {} has no \"{}\"", i, field));
                return 0.0f;
            }
            if (!k[field].is_number()) fail(fmt::format("key {}: \"{}\" is not a number", i, field));
            const double v = k[field].get<double>();
            // Tested as a double before narrowing: 1e39 is finite here but too large for a float.
            if (!std::isfinite(v) || std::fabs(v) > 3.0e38) fail(fmt::format("key {}: \"{}\" is not finite", i, field));
            return static_cast<float>(v);
        };
        keys.push_back({number("time", true), number("value", true), number("inTangent", false),
                        number("outTangent", false)});
    }
    // The constructor doesn't know `source`, so its message is thrown again through `fail`, which
    // adds it.
    try {
        return Curve(std::move(keys));
    } catch (const std::invalid_argument& e) {
        fail(e.what());
    }
    // Never reached, as `fail` always throws, but the compiler can't tell that from the lambda's
    // type.
    return {};
}

nlohmann::json Curve::toJson() const {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& k : keys_)
        keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
    return {{"keys", keys}};
}

}  // namespace engine
