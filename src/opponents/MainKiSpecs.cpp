#include "opponents/MainKiSpecs.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace {

class FieldReader {
public:
    FieldReader(const nlohmann::json& document, const std::string& source) : doc_(document), source_(source) {}

    [[noreturn]] void fail(std::string_view field, const std::string& what) const {
        throw MainKiSpecsError(source_ + ": " + std::string(field) + " " + what);
    }

    void integer(std::string_view field, int32_t& out, int32_t min, int32_t max) {
        const auto it = doc_.find(field);
        if (it != doc_.end()) {
            if (!it->is_number_integer()) fail(field, "must be a whole number");
            const int64_t v = it->get<int64_t>();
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
            out = static_cast<float>(it->get<double>());
        }
        if (!std::isfinite(out) || out < min || out > max)
            fail(field, std::string(present ? "" : "is missing, and its default ") + fmtNumber(out) + " is outside " +
                            fmtNumber(min) + " to " + fmtNumber(max));
    }

    void flag(std::string_view field, bool& out) {
        const auto it = doc_.find(field);
        if (it == doc_.end()) return;
        if (!it->is_boolean()) fail(field, "must be true or false");
        out = it->get<bool>();
    }

    void requireKnownOnly(std::initializer_list<std::string_view> known) const {
        for (auto it = doc_.begin(); it != doc_.end(); ++it) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || it.key() == k;
            if (!ok) fail(it.key(), "is not a field of the opponent specification");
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

}  // namespace

MainKiSpecs MainKiSpecs::Load(const std::string& resourcePath) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(engine::Resources::loadText(resourcePath));
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw MainKiSpecsError(resourcePath + ": not JSON (" + e.what() + ")");
    }
    return FromJson(document, resourcePath);
}

MainKiSpecs MainKiSpecs::FromJson(const nlohmann::json& document, const std::string& source) {
    if (!document.is_object()) throw MainKiSpecsError(source + ": must be an object of fields");
    MainKiSpecs s;
    FieldReader r(document, source);
    r.requireKnownOnly({"numberOfFixedUpdatesBetweenDecisions", "maxDecisionBetweenCheckpoints",
                        "maxDistanceToCheckpoint", "rewardMultiplier", "toSlowPenalty", "distanceBetweenCheckpoints",
                        "observationLogOn", "differenceMaxToTargetSpeed", "endEpisodeLogOn"});
    r.integer("numberOfFixedUpdatesBetweenDecisions", s.numberOfFixedUpdatesBetweenDecisions, 1, 30);
    r.integer("maxDecisionBetweenCheckpoints", s.maxDecisionBetweenCheckpoints, 1, 2000);
    r.number("maxDistanceToCheckpoint", s.maxDistanceToCheckpoint, 1.0f, 20.0f);
    r.number("rewardMultiplier", s.rewardMultiplier, 0.0f, 10.0f);
    r.number("toSlowPenalty", s.toSlowPenalty, 0.0f, 1.0f);
    r.number("distanceBetweenCheckpoints", s.distanceBetweenCheckpoints, 1.0f, 200.0f);
    r.flag("observationLogOn", s.observationLogOn);
    r.integer("differenceMaxToTargetSpeed", s.differenceMaxToTargetSpeed, 0, 100);
    r.flag("endEpisodeLogOn", s.endEpisodeLogOn);
    return s;
}
