// Strict reading of one JSON object of a design file: every member must be known, every value of
// the right type and range, so a misspelt member cannot fall back to a default unnoticed.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace trackgen {

class DesignReader {
public:
    DesignReader(const nlohmann::ordered_json& object, std::string context);

    bool has(std::string_view key) const;
    float number(std::string_view key, float fallback, float min, float max);
    float requireNumber(std::string_view key, float min, float max);
    int integer(std::string_view key, int fallback, int min, int max);
    std::string text(std::string_view key, std::string fallback);
    std::string requireText(std::string_view key);
    glm::vec2 vec2(std::string_view key);
    glm::vec3 vec3(std::string_view key);
    // The member as an array (empty when absent); throws when present and not an array.
    const nlohmann::ordered_json& array(std::string_view key);
    const nlohmann::ordered_json& object(std::string_view key);
    // The member as it stands, for callers that check its shape themselves; throws when missing.
    const nlohmann::ordered_json& value(std::string_view key);
    std::string childContext(std::string_view key) const { return context_ + "." + std::string(key); }
    const std::string& context() const { return context_; }

    // Throws DesignError for the first member nobody read.
    void finish() const;

    [[noreturn]] void fail(std::string_view key, std::string_view what) const;

private:
    const nlohmann::ordered_json* find(std::string_view key);

    const nlohmann::ordered_json& object_;
    std::string context_;
    std::set<std::string, std::less<>> read_;
};

glm::vec3 vec3Of(const nlohmann::ordered_json& value, const std::string& context);

}  // namespace trackgen
