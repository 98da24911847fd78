// The fields of component types a developer may set from outside (the command line's
// "Type.field=value", an inspector): each with its type, its editor range or choices, a getter and
// a setter. Queued assignments are made on each matching component just before it starts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct EditorField {
    enum class Kind { Float, Int, Bool, Text, Choice };
    std::string name;
    Kind kind = Kind::Float;
    double min = 0.0, max = 0.0;       // inclusive, Float and Int
    std::vector<std::string> choices;  // Choice
    // Null when the component is not of the field's type.
    std::function<bool(Component&, const std::string& checkedValue)> set;
    std::function<std::string(const Component&)> get;
    std::function<bool(const Component&)> accepts;  // the component is of the field's type
};

class EditorFields {
public:
    static void add(std::string typeName, EditorField field);

    template <class T>
    static void addFloat(std::string type, std::string name, float T::*member, double min, double max) {
        add(std::move(type), {std::move(name), EditorField::Kind::Float, min, max, {},
                              setter<T>([member](T& c, const std::string& v) { c.*member = std::stof(v); }),
                              getter<T>([member](const T& c) { return std::to_string(c.*member); }), accepts<T>()});
    }
    template <class T, class I>
    static void addInt(std::string type, std::string name, I T::*member, double min, double max) {
        add(std::move(type), {std::move(name), EditorField::Kind::Int, min, max, {},
                              setter<T>([member](T& c, const std::string& v) { c.*member = static_cast<I>(std::stoll(v)); }),
                              getter<T>([member](const T& c) { return std::to_string(c.*member); }), accepts<T>()});
    }
    template <class T>
    static void addBool(std::string type, std::string name, bool T::*member) {
        add(std::move(type), {std::move(name), EditorField::Kind::Bool, 0, 1, {},
                              setter<T>([member](T& c, const std::string& v) { c.*member = v == "true"; }),
                              getter<T>([member](const T& c) { return std::string(c.*member ? "true" : "false"); }), accepts<T>()});
    }
    template <class T>
    static void addText(std::string type, std::string name, std::string T::*member) {
        add(std::move(type), {std::move(name), EditorField::Kind::Text, 0, 0, {},
                              setter<T>([member](T& c, const std::string& v) { c.*member = v; }),
                              getter<T>([member](const T& c) { return c.*member; }), accepts<T>()});
    }
    // An enum field offered by name; `values` pairs each name with its value.
    template <class T, class E>
    static void addChoice(std::string type, std::string name, E T::*member, std::vector<std::pair<std::string, E>> values) {
        std::vector<std::string> names;
        for (const auto& v : values) names.push_back(v.first);
        add(std::move(type),
            {std::move(name), EditorField::Kind::Choice, 0, 0, names,
             setter<T>([member, values](T& c, const std::string& v) {
                 for (const auto& [n, e] : values)
                     if (n == v) c.*member = e;
             }),
             getter<T>([member, values](const T& c) {
                 for (const auto& [n, e] : values)
                     if (e == c.*member) return n;
                 return std::string();
             }), accepts<T>()});
    }

    static bool hasType(std::string_view type);
    static const EditorField* find(std::string_view type, std::string_view field);
    static std::vector<std::string> typeNames();
    static std::vector<const EditorField*> fieldsOf(std::string_view type);

    // Checks "Type.field=value" and queues it: "" when taken, else one line naming what is wrong
    // (unknown type or field, a value of the wrong kind or outside the field's range).
    static std::string queue(std::string_view assignment);
    static void clearQueued();
    static bool anyQueued();
    // Makes the queued assignments that match this component (the engine calls it before onStart).
    static void applyBeforeStart(Component& component);

    // Checks the value and sets it on this component at once (an inspector); "" or the error line.
    static std::string setNow(Component& component, std::string_view type, std::string_view field,
                              std::string_view value);

private:
    template <class T>
    static std::function<bool(const Component&)> accepts() {
        return [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    }
    template <class T, class F>
    static std::function<bool(Component&, const std::string&)> setter(F f) {
        return [f](Component& c, const std::string& v) {
            T* typed = dynamic_cast<T*>(&c);
            if (typed == nullptr) return false;
            f(*typed, v);
            return true;
        };
    }
    template <class T, class F>
    static std::function<std::string(const Component&)> getter(F f) {
        return [f](const Component& c) {
            const T* typed = dynamic_cast<const T*>(&c);
            return typed ? f(*typed) : std::string();
        };
    }
};

}  // namespace engine
