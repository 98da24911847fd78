/*
 * Reads typed, range-checked members out of one JSON object and reports problems as DesignError
 * with the path of the member. The typed getters look members up through find, which also records
 * the key; finish then compares the object's keys with that record. A caller therefore reads
 * everything it knows first and calls finish last. The reader keeps a reference to the object, and
 * array, object and value hand out references into it, so the JSON must outlive them.
 */
#include "trackgen/DesignReader.h"

#include <cmath>

#include "trackgen/TrackDesign.h"

namespace trackgen {

DesignReader::DesignReader(const nlohmann::ordered_json& object, std::string context)
    : object_(object), context_(std::move(context)) {
    if (!object_.is_object()) throw DesignError(context_ + ": must be a JSON object");
}

const nlohmann::ordered_json* DesignReader::find(std::string_view key) {
    // Recorded before the lookup, so asking for an optional member is enough to make it known to
    // finish.
    read_.insert(std::string(key));
    auto it = object_.find(std::string(key));
    return it == object_.end() ? nullptr : &*it;
}

bool DesignReader::has(std::string_view key) const { return object_.contains(std::string(key)); }

void DesignReader::fail(std::string_view key, std::string_view what) const {
    throw DesignError(context_ + "." + std::string(key) + ": " + std::string(what));
}

float DesignReader::number(std::string_view key, float fallback, float min, float max) {
    // Only an absent member takes the fallback, which is not range-checked; an explicit null is
    // present and fails the type check.
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) fail(key, "must be a number");
    const double value = v->get<double>();
    if (!std::isfinite(value) || value < min || value > max)
        fail(key, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<float>(value);
}

float DesignReader::requireNumber(std::string_view key, float min, float max) {
    // has does not record the key; the call to number does, and its fallback of 0 is never
    // reached.
    if (!has(key)) fail(key, "is missing");
    return number(key, 0.0f, min, max);
}

int DesignReader::integer(std::string_view key, int fallback, int min, int max) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) fail(key, "must be an integer");
    // Read as long long so that a value like 3000000000 reaches the range check intact instead of
    // being narrowed to int first.
    const auto value = v->get<long long>();
    if (value < min || value > max)
        fail(key, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(value);
}

std::string DesignReader::text(std::string_view key, std::string fallback) {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "must be a string");
    return v->get<std::string>();
}

std::string DesignReader::requireText(std::string_view key) {
    if (!has(key)) fail(key, "is missing");
    return text(key, "");
}

glm::vec2 DesignReader::vec2(std::string_view key) {
    const auto* v = find(key);
    // fail does not return, so v can be dereferenced below. The array and size tests come before
    // the element tests because indexing a const array past its end is undefined.
    if (!v) fail(key, "is missing");
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
        fail(key, "must be an array of 2 numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 DesignReader::vec3(std::string_view key) {
    const auto* v = find(key);
    if (!v) fail(key, "is missing");
    return vec3Of(*v, childContext(key));
}

const nlohmann::ordered_json& DesignReader::array(std::string_view key) {
    // Static, because the result is a reference and must stay valid after the call when the member
    // is absent.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::array();
    const auto* v = find(key);
    if (!v) return empty;
    if (!v->is_array()) fail(key, "must be an array");
    return *v;
}

const nlohmann::ordered_json& DesignReader::object(std::string_view key) {
    // A reader built on this empty object passes its constructor check, so an absent section
    // behaves like one with no members.
    static const nlohmann::ordered_json empty = nlohmann::ordered_json::object();
    const auto* v = find(key);
    if (!v) return empty;
    if (!v->is_object()) fail(key, "must be an object");
    return *v;
}

const nlohmann::ordered_json& DesignReader::value(std::string_view key) {
    const auto* v = find(key);
    if (!v) fail(key, "is missing");
    return *v;
}

void DesignReader::finish() const {
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!read_.contains(it.key())) throw DesignError(context_ + ": unknown member \"" + it.key() + "\"");
}

glm::vec3 vec3Of(const nlohmann::ordered_json& v, const std::string& context) {
    if (!v.is_array() || v.size() != 3) throw DesignError(context + ": must be an array of 3 numbers");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        const auto& c = v[static_cast<size_t>(i)];
        if (!c.is_number() || !std::isfinite(c.get<double>()))
            throw DesignError(context + ": must be an array of 3 finite numbers");
        out[i] = c.get<float>();
    }
    return out;
}

}  // namespace trackgen
