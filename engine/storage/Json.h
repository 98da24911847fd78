// JSON for saved records. A record lists its fields once, for writing and reading alike:
//
//     struct Settings {
//         float money = 100.0f;
//         std::vector<Vehicle> owned{Vehicle::Compact};
//         template <class Visitor> void visitFields(Visitor& v) { v("money", money); v("owned", owned); }
//     };
//
// Writing gives one JSON object with the fields in the order visitFields names them; enums are
// written as their integer values, nested records as objects, vectors and arrays as arrays.
// Reading overwrites only the fields present: a missing field keeps its value (the record's
// default), an unknown member is ignored, and a field whose value has the wrong type is left
// alone with a warning naming it. Reading never throws.
//
// Supported field types: bool, integers, enums, float, double, std::string, records,
// and std::vector / std::array of any of these.
// An enum whose namespace declares `bool isKnownEnumValue(E)` has unknown values refused on read,
// so a hand-edited file cannot smuggle an out-of-range index into the game.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::storage {

using Json = nlohmann::ordered_json;

enum class JsonStyle { Compact, Pretty };

namespace detail {

struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class> inline constexpr bool kUnsupported = false;

// Floats are written as the shortest decimal that reads back to the same float ("0.7", not
// "0.699999988079071"); values JSON cannot hold (NaN, infinities) are written as null.
Json floatToJson(float value);
Json doubleToJson(double value);

}  // namespace detail

template <class T>
concept Record = requires(T& record, detail::FieldProbe& probe) { record.visitFields(probe); };

template <class E>
concept CheckedEnum = std::is_enum_v<E> && requires(E value) {
    { isKnownEnumValue(value) } -> std::convertible_to<bool>;
};

namespace detail {

template <class T> Json writeValue(const T& value);
template <class T> bool readValue(const Json& json, T& out, const std::string& path);

struct FieldWriter {
    Json& object;
    template <class T>
    void operator()(std::string_view name, T& value) {
        object[std::string(name)] = writeValue(std::as_const(value));
    }
};

struct FieldReader {
    const Json& object;
    const std::string& path;
    bool failed = false;  // some member present could not be read
    template <class T>
    void operator()(std::string_view name, T& value) {
        const auto member = object.find(std::string(name));
        if (member == object.end()) return;
        const std::string fieldPath = path.empty() ? std::string(name) : path + "." + std::string(name);
        if (!readValue(*member, value, fieldPath)) {
            failed = true;
            Log::warning("storage: field '{}' has the wrong type or value ({}), left unchanged", fieldPath,
                         member->type_name());
        }
    }
};

template <class T>
Json writeInteger(T value) {
    if constexpr (std::is_signed_v<T>) return static_cast<std::int64_t>(value);
    else return static_cast<std::uint64_t>(value);
}

template <class T>
bool readInteger(const Json& json, T& out) {
    if (!json.is_number_integer()) return false;
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
    } else {
        const auto value = json.get<std::int64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
    }
    return true;
}

template <class T>
Json writeValue(const T& value) {
    if constexpr (Record<T>) {
        Json object = Json::object();
        FieldWriter writer{object};
        // Visiting does not change the record; visitFields is non-const only so that one
        // declaration serves reading too.
        const_cast<T&>(value).visitFields(writer);
        return object;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return writeInteger(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return writeInteger(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return floatToJson(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return doubleToJson(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        Json array = Json::array();
        for (const typename T::value_type& element : value) array.push_back(writeValue(element));
        return array;
    } else {
        static_assert(kUnsupported<T>, "engine::storage cannot store a field of this type");
    }
}

template <class T>
bool readValue(const Json& json, T& out, const std::string& path) {
    if constexpr (Record<T>) {
        if (!json.is_object()) return false;
        FieldReader reader{json, path};
        out.visitFields(reader);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return false;
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!readInteger(json, raw)) return false;
        if constexpr (CheckedEnum<T>) {
            if (!isKnownEnumValue(static_cast<T>(raw))) return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return readInteger(json, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        // An integer ("money": 250) is a fine value for a float field.
        if (!json.is_number()) return false;
        const double value = json.get<double>();
        if (!std::isfinite(value)) return false;
        if constexpr (std::is_same_v<T, float>) {
            // The shortest text of the largest float ("3.4028235e+38") reads as a double slightly
            // above it; only from half a float step beyond does it round to infinity.
            constexpr double kFloatOverflow = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
            if (std::abs(value) >= kFloatOverflow) return false;
        }
        out = static_cast<T>(value);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return false;
        out = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        using Element = typename T::value_type;
        static_assert(std::is_default_constructible_v<Element>, "stored list elements need a default");
        if (!json.is_array()) return false;
        // Read into a copy. A list keeps its good elements and drops (with a warning) the ones it
        // cannot read; one with no readable element at all, and a fixed-size array with any bad
        // element, is left as it was.
        T read{};
        if constexpr (IsStdArray<T>::value) {
            if (json.size() != read.size()) return false;
            read = out;  // elements of records keep their own defaults for absent members
        }
        for (std::size_t i = 0; i < json.size(); ++i) {
            const std::string elementPath = path + "[" + std::to_string(i) + "]";
            if constexpr (IsVector<T>::value) {
                Element element{};
                // A listed record (a stored result) is an entry whole or not at all.
                bool readable = false;
                if constexpr (Record<Element>) {
                    if (json[i].is_object()) {
                        FieldReader reader{json[i], elementPath};
                        element.visitFields(reader);
                        readable = !reader.failed;
                    }
                } else {
                    readable = readValue(json[i], element, elementPath);
                }
                if (!readable) {
                    Log::warning("storage: entry '{}' has the wrong type or value; dropped, the others are kept",
                                 elementPath);
                    continue;
                }
                read.push_back(std::move(element));
            } else {
                if (!readValue(json[i], read[i], elementPath)) return false;
            }
        }
        if constexpr (IsVector<T>::value) {
            if (read.empty() && !json.empty()) return false;
        }
        out = std::move(read);
        return true;
    } else {
        static_assert(kUnsupported<T>, "engine::storage cannot read a field of this type");
    }
}

// True when everything in `stored` is also in `written` with the same value (numbers to float
// precision): saving `written` over `stored` then loses nothing. Members only `written` has are fine.
bool covers(const Json& written, const Json& stored);

// Parses text that should hold one JSON object; logs an error naming `origin` when it does not.
bool parseObject(std::string_view text, std::string_view origin, Json& out);
std::string dump(const Json& json, JsonStyle style);

}  // namespace detail

// The record as one JSON object, fields in declaration order.
template <Record R>
Json toJson(const R& record) {
    return detail::writeValue(record);
}

// Overwrites the fields present in `json` (see the top of this file). Returns false, with a
// warning and the record untouched, when `json` is not an object.
template <Record R>
bool fromJson(R& record, const Json& json) {
    if (!json.is_object()) {
        Log::warning("storage: a record needs a JSON object, found {}; left unchanged", json.type_name());
        return false;
    }
    return detail::readValue(json, record, std::string());
}

// Compact by default: saved records are read back by the game, not by people.
// Text that is not valid UTF-8 is replaced (U+FFFD) rather than failing the save.
template <Record R>
std::string toJsonString(const R& record, JsonStyle style = JsonStyle::Compact) {
    return detail::dump(toJson(record), style);
}

// False, the record untouched and an error logged, when the text is not a JSON object.
template <Record R>
bool fromJsonString(R& record, std::string_view text) {
    Json json;
    if (!detail::parseObject(text, "record text", json)) return false;
    return fromJson(record, json);
}

}  // namespace engine::storage
