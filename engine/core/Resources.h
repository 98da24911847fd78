// Assets by resource path ("Maps/Hills/IdealLine_Normal_0", "Vehicles/VehicleCage"): text and JSON
// data assets, files for the other services, and templates. Paths are relative, '/'-separated and
// given without extension; a template is either a recipe registered in code under its path or a
// template file "<path>.template.json" (see TemplateFile.h).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A template recipe fills the root object it is given (named after the path's last segment).
using TemplateRecipe = std::function<void(SceneObject& root)>;

class Resources {
public:
    // The assets folder. Default: TILTRALLY_ASSETS_DIR, else "assets" beside the executable's
    // folder or one above it, else the source tree's assets folder.
    static void setRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // True when a file of one of the known asset kinds or a template exists under the path.
    static bool exists(std::string_view path);
    // The file for a path with the first extension that exists; nullopt when none does.
    // Throws ResourceError for a path that is absolute, empty or climbs out with "..".
    static std::optional<std::filesystem::path> findFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions);
    static std::filesystem::path requireFile(std::string_view path, std::initializer_list<std::string_view> extensions);

    // Text assets: ".txt", ".json", ".csv" or ".bytes". Throws ResourceError naming the path when missing.
    static std::string loadText(std::string_view path);
    static std::optional<std::string> tryLoadText(std::string_view path);
    // JSON data assets ("<path>.json"), kept in their field order; a parse error names the path.
    static nlohmann::ordered_json loadJson(std::string_view path);

    static void registerTemplate(std::string path, TemplateRecipe recipe);
    static bool hasTemplate(std::string_view path);
    // Makes an object from the template at a world pose, under a parent or at the root of the active scene.
    static SceneObject& instantiate(std::string_view path, const glm::vec3& position = glm::vec3(0.0f),
                                    const glm::quat& rotation = glm::quat(1, 0, 0, 0), SceneObject* parent = nullptr);
    // Drops cached template files (for tools that rewrite assets while running).
    static void clearCache();
};

}  // namespace engine
