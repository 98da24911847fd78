// Component types that template files may name, each with a factory reading its properties.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

// A component's properties as written in a template file. Every property a factory does not
// read is an error, so a misspelt name in a generated asset cannot silently fall back to a default.
class PropertyBag {
public:
    PropertyBag(const nlohmann::ordered_json& object, std::string context);

    bool has(std::string_view name) const;
    float getFloat(std::string_view name, float fallback);
    int getInt(std::string_view name, int fallback);
    bool getBool(std::string_view name, bool fallback);
    std::string getString(std::string_view name, std::string fallback);
    glm::vec2 getVec2(std::string_view name, glm::vec2 fallback);
    glm::vec3 getVec3(std::string_view name, glm::vec3 fallback);
    glm::vec4 getVec4(std::string_view name, glm::vec4 fallback);
    // The raw value, for properties with their own structure; null when absent.
    const nlohmann::ordered_json& getJson(std::string_view name);

    // Throws ResourceError naming the context and the first property nobody read.
    void requireAllRead() const;
    const std::string& context() const { return context_; }

private:
    const nlohmann::ordered_json* lookup(std::string_view name);
    [[noreturn]] void typeError(std::string_view name, const char* expected) const;

    const nlohmann::ordered_json& object_;
    std::string context_;
    std::set<std::string, std::less<>> read_;
};

using ComponentFactory = std::function<std::unique_ptr<Component>(PropertyBag& properties)>;

class ComponentRegistry {
public:
    static void add(std::string typeName, ComponentFactory factory);
    static bool has(std::string_view typeName);
    static const ComponentFactory* find(std::string_view typeName);
};

}  // namespace engine
