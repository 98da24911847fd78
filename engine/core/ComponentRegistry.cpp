/*
 * Reads typed properties out of a JSON object and keeps the table that maps type names to
 * component factories. A PropertyBag records each name asked for through its getters, present or
 * not, and requireAllRead then compares the object's keys with that record, so it belongs after
 * the last getter call. Absent properties yield the fallback, while present ones of the wrong type
 * throw.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

#include "engine/core/Resources.h"

namespace engine {

// The bag keeps a reference to the JSON, not a copy, so the object must outlive it.
PropertyBag::PropertyBag(const nlohmann::ordered_json& object, std::string context)
    : object_(object), context_(std::move(context)) {
    // "type" counts as read from the start, so requireAllRead does not reject it when a factory
    // never asks for it.
    read_.insert("type");
}

const nlohmann::ordered_json* PropertyBag::lookup(std::string_view name) {
    // Noted before the search, so asking is enough to make a name known, even if it is absent or
    // the JSON is not an object.
    read_.insert(std::string(name));
    if (!object_.is_object()) return nullptr;
    auto it = object_.find(std::string(name));
    return it == object_.end() ? nullptr : &*it;
}

// Does not mark the name as read: a property that is only tested with has still fails
// requireAllRead.
bool PropertyBag::has(std::string_view name) const {
    return object_.is_object() && object_.contains(std::string(name));
}

void PropertyBag::typeError(std::string_view name, const char* expected) const {
    throw ResourceError(context_ + ": property \"" + std::string(name) + "\" must be " + expected);
}

float PropertyBag::getFloat(std::string_view name, float fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    // Whole numbers pass too, so 3 is accepted as 3.0. An explicit null is present and not a
    // number, so it throws instead of giving the fallback.
    if (!v->is_number()) typeError(name, "a number");
    return v->get<float>();
}

int PropertyBag::getInt(std::string_view name, int fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    // Stricter than getFloat: 3.0 is stored as a floating-point number and is refused.
    if (!v->is_number_integer()) typeError(name, "an integer");
    return v->get<int>();
}

bool PropertyBag::getBool(std::string_view name, bool fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    if (!v->is_boolean()) typeError(name, "true or false");
    return v->get<bool>();
}

std::string PropertyBag::getString(std::string_view name, std::string fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    if (!v->is_string()) typeError(name, "a string");
    return v->get<std::string>();
}

namespace {
// Sets `ok` to false for a non-array, a wrong length or a non-number element, leaving the caller
// to throw with the property's name. The result is meaningful only when `ok` is true, as a late
// bad element leaves the earlier ones filled in.
template <int N>
glm::vec<N, float> readVector(const nlohmann::ordered_json& v, bool& ok) {
    glm::vec<N, float> out(0.0f);
    ok = v.is_array() && v.size() == N;
    if (!ok) return out;
    for (int i = 0; i < N; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) {
            ok = false;
            return out;
        }
        out[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return out;
}
}  // namespace

glm::vec2 PropertyBag::getVec2(std::string_view name, glm::vec2 fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    bool ok = false;
    auto out = readVector<2>(*v, ok);
    if (!ok) typeError(name, "an array of 2 numbers");
    return out;
}

glm::vec3 PropertyBag::getVec3(std::string_view name, glm::vec3 fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    bool ok = false;
    auto out = readVector<3>(*v, ok);
    if (!ok) typeError(name, "an array of 3 numbers");
    return out;
}

glm::vec4 PropertyBag::getVec4(std::string_view name, glm::vec4 fallback) {
    const auto* v = lookup(name);
    if (!v) return fallback;
    bool ok = false;
    auto out = readVector<4>(*v, ok);
    if (!ok) typeError(name, "an array of 4 numbers");
    return out;
}

const nlohmann::ordered_json& PropertyBag::getJson(std::string_view name) {
    // Static, because the function returns a reference that must stay valid after the call. An
    // absent property and one written as null look the same to the caller.
    static const nlohmann::ordered_json null;
    const auto* v = lookup(name);
    return v ? *v : null;
}

void PropertyBag::requireAllRead() const {
    // Anything but an object has no keys to check.
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (!read_.contains(it.key()))
            throw ResourceError(context_ + ": unknown property \"" + it.key() + "\"");
}

namespace {
// Built on first use, so factories may be registered from other files' static initialisers
// whatever order those run in. The transparent std::less<> lets has and find search by string_view
// without building a string.
std::map<std::string, ComponentFactory, std::less<>>& factories() {
    static std::map<std::string, ComponentFactory, std::less<>> table;
    return table;
}
}  // namespace

void ComponentRegistry::add(std::string typeName, ComponentFactory factory) {
    // A second registration under the same name replaces the first.
    factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::has(std::string_view typeName) { return factories().find(typeName) != factories().end(); }

// The pointer leads into the table; std::map keeps it valid while other types are added, and
// adding the same name again changes the factory behind it.
const ComponentFactory* ComponentRegistry::find(std::string_view typeName) {
    auto it = factories().find(typeName);
    return it == factories().end() ? nullptr : &it->second;
}

}  // namespace engine
