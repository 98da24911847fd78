// Reads the fields of an agent's tuning asset with their editor ranges. Every problem (wrong type,
// unknown member, out of range, a default outside its range) throws `Error` naming the asset and
// the field, so a bad asset is refused before any agent runs on it.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

template <class Error>
class SpecsFieldReader {
public:
    SpecsFieldReader(const nlohmann::json& document, const std::string& source) : doc_(document), source_(source) {
        if (!doc_.is_object()) throw Error(source_ + ": must be an object of fields");
    }

    [[noreturn]] void fail(std::string_view field, const std::string& what) const {
        throw Error(source_ + ": " + std::string(field) + " " + what);
    }

    void integer(std::string_view field, int32_t& out, int32_t min, int32_t max) {
        const auto it = doc_.find(field);
        if (it != doc_.end()) {
            if (!it->is_number_integer()) fail(field, "must be a whole number");
            const int64_t v = it->template get<int64_t>();
            if (v < min || v > max)
                fail(field, std::to_string(v) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
            out = static_cast<int32_t>(v);
        } else if (out < min || out > max) {
            fail(field, "is missing, and its default " + std::to_string(out) + " is outside " + std::to_string(min) +
                            " to " + std::to_string(max));
        }
    }

    void number(std::string_view field, float& out, float min, float max) {
        const auto it = doc_.find(field);
        const bool present = it != doc_.end();
        if (present) {
            if (!it->is_number()) fail(field, "must be a number");
            out = static_cast<float>(it->template get<double>());
        }
        if (!std::isfinite(out) || out < min || out > max)
            fail(field, std::string(present ? "" : "is missing, and its default ") + fmtNumber(out) + " is outside " +
                            fmtNumber(min) + " to " + fmtNumber(max));
    }

    void flag(std::string_view field, bool& out) {
        const auto it = doc_.find(field);
        if (it == doc_.end()) return;
        if (!it->is_boolean()) fail(field, "must be true or false");
        out = it->template get<bool>();
    }

    void requireKnownOnly(std::initializer_list<std::string_view> known, std::string_view what) const {
        for (auto it = doc_.begin(); it != doc_.end(); ++it) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || it.key() == k;
            if (!ok) fail(it.key(), "is not a field of the " + std::string(what));
        }
    }

    // The asset's text as JSON; `Error` naming the asset when it is not JSON.
    static nlohmann::json Parse(const std::string& text, const std::string& source) {
        try {
            return nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
            throw Error(source + ": not JSON (" + e.what() + ")");
        }
    }

private:
    static std::string fmtNumber(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const nlohmann::json& doc_;
    const std::string& source_;
};
