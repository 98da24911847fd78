// The non-template parts of the record JSON: number formatting, parsing and dumping.
#include "engine/storage/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine::storage::detail {

Json floatToJson(float value) {
    if (!std::isfinite(value)) return nullptr;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    std::from_chars(text, written.ptr, shortest);
    // Going decimal -> double -> float rounds twice; in the rare case that lands on the
    // neighbouring float, the exact double of the float is written instead.
    if (static_cast<float>(shortest) != value) shortest = static_cast<double>(value);
    return shortest;
}

Json doubleToJson(double value) {
    if (!std::isfinite(value)) return nullptr;
    return value;  // nlohmann writes the shortest text that reads back to the same double
}

bool parseObject(std::string_view text, std::string_view origin, Json& out) {
    try {
        Json parsed = Json::parse(text);
        if (!parsed.is_object()) {
            Log::error("storage: {} does not hold a JSON object (found {})", origin, parsed.type_name());
            return false;
        }
        out = std::move(parsed);
        return true;
    } catch (const Json::exception& error) {
        Log::error("storage: {} is not valid JSON: {}", origin, error.what());
        return false;
    }
}

bool covers(const Json& written, const Json& stored) {
    if (stored.is_number()) {
        if (!written.is_number()) return false;
        if (stored.is_number_integer() && written.is_number_integer()) return stored == written;
        const double a = stored.get<double>(), b = written.get<double>();
        // Float fields hold about seven digits; a hand-written longer decimal still counts as taken in.
        return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
    }
    if (stored.type() != written.type()) return false;
    if (stored.is_object()) {
        for (const auto& [name, value] : stored.items()) {
            const auto it = written.find(name);
            if (it == written.end() || !covers(*it, value)) return false;
        }
        return true;
    }
    if (stored.is_array()) {
        if (stored.size() != written.size()) return false;
        for (std::size_t i = 0; i < stored.size(); ++i)
            if (!covers(written[i], stored[i])) return false;
        return true;
    }
    return stored == written;
}

std::string dump(const Json& json, JsonStyle style) {
    const int indent = style == JsonStyle::Pretty ? 2 : -1;
    return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine::storage::detail
