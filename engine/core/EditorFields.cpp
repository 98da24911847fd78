/*
 * Holds the table of settable fields by component type and a list of assignments waiting for
 * components to start. Both queue and setNow look the field up and pass the text through check,
 * which yields a canonical string; the field's own setter then parses that string. setNow applies
 * it at once, whereas queue stores it for applyBeforeStart. Both the table and the list are
 * process-wide statics without locking.
 */
#include "engine/core/EditorFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct Queued {
    // Points into the registry's vector, which moves its elements as it grows, so a type's fields
    // must all be added before assignments to it are queued.
    const EditorField* field;
    std::string value;  // checked, in the field's canonical form
};

std::map<std::string, std::vector<EditorField>, std::less<>>& registry() {
    static std::map<std::string, std::vector<EditorField>, std::less<>> types;
    return types;
}
std::vector<Queued>& queued() {
    static std::vector<Queued> list;
    return list;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // std::tolower needs a value in unsigned char range, so a negative char is converted first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string range(const EditorField& f) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%g..%g", f.min, f.max);
    return buffer;
}

// The value in canonical form, or "" with `error` set.
std::string check(const EditorField& f, std::string_view value, std::string& error) {
    // Callers judge success by `error` being empty, not by the returned string, because an empty
    // Text value is legitimate.
    switch (f.kind) {
        case EditorField::Kind::Float: {
            double v = 0.0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            // from_chars stops at the first character it cannot use, so the end pointer is
            // compared to reject "12abc". It also accepts "inf" and "nan", and a NaN would slip
            // through both range comparisons below, hence isfinite.
            if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() || !std::isfinite(v)) {
                error = "'" + std::string(value) + "' is not a number (" + range(f) + ")";
                return "";
            }
            if (v < f.min || v > f.max) {
                error = std::string(value) + " is outside " + range(f);
                return "";
            }
            // Floats keep the text as typed.
            return std::string(value);
        }
        case EditorField::Kind::Int: {
            long long v = 0;
            const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
            if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                error = "'" + std::string(value) + "' is not a whole number (" + range(f) + ")";
                return "";
            }
            if (static_cast<double>(v) < f.min || static_cast<double>(v) > f.max) {
                error = std::string(value) + " is outside " + range(f);
                return "";
            }
            // Rewritten from the number, so "007" becomes "7".
            return std::to_string(v);
        }
        case EditorField::Kind::Bool: {
            // Only "true" and "false" come out, in lower case, since the setter made by addBool
            // compares with exactly "true".
            const std::string v = lower(value);
            if (v == "true" || v == "1") return "true";
            if (v == "false" || v == "0") return "false";
            error = "'" + std::string(value) + "' is not true or false";
            return "";
        }
        case EditorField::Kind::Text:
            return std::string(value);
        case EditorField::Kind::Choice: {
            // Case is ignored in the match, but the registered spelling is returned because the
            // setter from addChoice compares names exactly.
            for (const auto& choice : f.choices)
                if (lower(choice) == lower(value)) return choice;
            std::string list;
            for (const auto& choice : f.choices) list += (list.empty() ? "" : ", ") + choice;
            error = "no such choice '" + std::string(value) + "' (one of: " + list + ")";
            return "";
        }
    }
    return "";
}

}  // namespace

// Adding a field name again replaces the old entry and moves it to the end of the list; an unseen
// type is created on the way.
void EditorFields::add(std::string typeName, EditorField field) {
    auto& fields = registry()[typeName];
    std::erase_if(fields, [&](const EditorField& f) { return f.name == field.name; });
    fields.push_back(std::move(field));
}

bool EditorFields::hasType(std::string_view type) { return registry().find(type) != registry().end(); }

const EditorField* EditorFields::find(std::string_view type, std::string_view field) {
    const auto it = registry().find(type);
    if (it == registry().end()) return nullptr;
    for (const auto& f : it->second)
        if (f.name == field) return &f;
    return nullptr;
}

// Sorted by name, as the map is, which also fixes the order of the types in queue's error line.
std::vector<std::string> EditorFields::typeNames() {
    std::vector<std::string> names;
    for (const auto& [name, fields] : registry()) names.push_back(name);
    return names;
}

// Fields come in registration order, and an unknown type gives an empty list. The pointers hold
// until that type's fields are next changed by add.
std::vector<const EditorField*> EditorFields::fieldsOf(std::string_view type) {
    std::vector<const EditorField*> out;
    const auto it = registry().find(type);
    if (it != registry().end())
        for (const auto& f : it->second) out.push_back(&f);
    return out;
}

std::string EditorFields::setNow(Component& component, std::string_view type, std::string_view name,
                                 std::string_view value) {
    const EditorField* field = find(type, name);
    if (field == nullptr) return std::string(type) + " has no field '" + std::string(name) + "'";
    std::string error;
    const std::string checked = check(*field, value, error);
    if (!error.empty()) return std::string(type) + "." + std::string(name) + ": " + error;
    // The setter reports false when its dynamic_cast fails, meaning the component is of another
    // class than the named type.
    if (!field->set(component, checked)) return "not a " + std::string(type);
    return "";
}

std::string EditorFields::queue(std::string_view assignment) {
    const size_t dot = assignment.find('.');
    const size_t equals = assignment.find('=');
    // Only the first dot and first equals sign count. "Car.speed=1.5" splits into Car, speed and
    // 1.5, the later dot staying in the value, while "Car=1.5" is refused because its dot comes
    // after the equals sign. Spaces are not trimmed.
    if (dot == std::string_view::npos || equals == std::string_view::npos || dot > equals)
        return "'" + std::string(assignment) + "' is not Type.field=value";
    const std::string_view type = assignment.substr(0, dot);
    const std::string_view name = assignment.substr(dot + 1, equals - dot - 1);
    const std::string_view value = assignment.substr(equals + 1);
    if (!hasType(type)) {
        std::string list;
        for (const auto& t : typeNames()) list += (list.empty() ? "" : ", ") + t;
        return "unknown type '" + std::string(type) + "' (types: " + list + ")";
    }
    const EditorField* field = find(type, name);
    if (field == nullptr) {
        std::string list;
        for (const auto* f : fieldsOf(type)) list += (list.empty() ? "" : ", ") + f->name;
        return std::string(type) + " has no field '" + std::string(name) + "' (fields: " + list + ")";
    }
    std::string error;
    std::string checked = check(*field, value, error);
    if (!error.empty()) return std::string(type) + "." + std::string(name) + ": " + error;
    // Nothing is stored unless the checks above passed. Repeated assignments to one field are all
    // kept.
    queued().push_back({field, std::move(checked)});
    return "";
}

void EditorFields::clearQueued() { queued().clear(); }
bool EditorFields::anyQueued() { return !queued().empty(); }

void EditorFields::applyBeforeStart(Component& component) {
    // Every queued setter is tried, and those for other types return false and change nothing.
    // They run in queue order, so the last assignment to a field wins, and the list is left intact
    // for components that start later.
    for (const auto& q : queued()) q.field->set(component, q.value);
}

}  // namespace engine
