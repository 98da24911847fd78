/*
 * Turns a relative resource path into a file under one root directory, trying the caller's
 * extensions in order, and builds scene objects from templates. A recipe registered in code takes
 * precedence over a template file of the same path. The root and the recipe table are shared by
 * the whole process, and the root is worked out at first use unless setRoot has given one. A
 * missing file is nullopt from findFile and tryLoadText and a ResourceError from the requiring
 * calls, but a malformed path throws from both.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/TemplateFile.h"

namespace engine {
namespace {

std::filesystem::path& rootPath() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path defaultRoot() {
    if (const char* env = std::getenv("TILTRALLY_ASSETS_DIR"); env && *env) return env;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the executable's own directory: for /a/build/game it tries /a/build/assets,
        // then /a/assets. The file system's root is not tried. If the link cannot be read, the
        // search falls through to the fixed path below.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "assets", ec)) return dir / "assets";
        }
    }
#ifdef TILTRALLY_SOURCE_ASSETS_DIR
    return TILTRALLY_SOURCE_ASSETS_DIR;
#else
    return "assets";
#endif
}

// The transparent comparator lets find take a string_view without building a string for each
// lookup.
std::map<std::string, TemplateRecipe, std::less<>>& recipes() {
    static std::map<std::string, TemplateRecipe, std::less<>> table;
    return table;
}

void checkPath(std::string_view path) {
    if (path.empty()) throw ResourceError("empty resource path");
    // A leading slash must be refused, because joining an absolute path onto the root would
    // discard the root.
    if (path.front() == '/' || path.find('\\') != std::string_view::npos)
        throw ResourceError("resource path must be relative and use '/': " + std::string(path));
    std::string_view rest = path;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        // Refused rather than normalised, so a path cannot climb out of the root: "cars/../x"
        // fails at its second segment.
        if (segment == ".." || segment == "." || segment.empty())
            throw ResourceError("resource path may not contain empty, '.' or '..' segments: " + std::string(path));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
}

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read resource file " + file.string());
    std::ostringstream buffer;
    // For an empty file this only sets the buffer's fail flag, and the result is an empty string.
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

void Resources::setRoot(std::filesystem::path root) { rootPath() = std::move(root); }

const std::filesystem::path& Resources::root() {
    // An empty path stands for "not set", so setRoot with an empty path makes the next call search
    // again.
    if (rootPath().empty()) rootPath() = defaultRoot();
    return rootPath();
}

std::optional<std::filesystem::path> Resources::findFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
    checkPath(path);
    std::error_code ec;
    for (auto ext : extensions) {
        // The extension is appended as text, so dots already in the name survive and a double one
        // such as ".template.json" works.
        std::filesystem::path file = root() / (std::string(path) + std::string(ext));
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::filesystem::path Resources::requireFile(std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (auto file = findFile(path, extensions)) return *file;
    throw ResourceError("missing resource \"" + std::string(path) + "\"");
}

bool Resources::exists(std::string_view path) {
    if (hasTemplate(path)) return true;
    return findFile(path, {".txt", ".json", ".csv", ".bytes", ".template.json", ".wav", ".obj", ".png"}).has_value();
}

std::optional<std::string> Resources::tryLoadText(std::string_view path) {
    auto file = findFile(path, {".txt", ".json", ".csv", ".bytes"});
    if (!file) return std::nullopt;
    return readWhole(*file);
}

std::string Resources::loadText(std::string_view path) {
    if (auto text = tryLoadText(path)) return *text;
    throw ResourceError("missing text asset \"" + std::string(path) + "\"");
}

nlohmann::ordered_json Resources::loadJson(std::string_view path) {
    const auto file = requireFile(path, {".json"});
    try {
        return nlohmann::ordered_json::parse(readWhole(file));
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw ResourceError("data asset \"" + std::string(path) + "\" is not valid JSON: " + e.what());
    }
}

void Resources::registerTemplate(std::string path, TemplateRecipe recipe) {
    // Registering a path again replaces its earlier recipe.
    recipes()[std::move(path)] = std::move(recipe);
}

bool Resources::hasTemplate(std::string_view path) {
    if (recipes().find(path) != recipes().end()) return true;
    return findFile(path, {".template.json"}).has_value();
}

SceneObject& Resources::instantiate(std::string_view path, const glm::vec3& position, const glm::quat& rotation,
                                    SceneObject* parent) {
    checkPath(path);
    Engine& engine = Engine::current();
    engine.beginBatch();
    // Ends the batch on every way out, exceptions included, so each beginBatch has its endBatch.
    struct BatchGuard {
        Engine& e;
        ~BatchGuard() { e.endBatch(); }
    } guard{engine};

    if (auto it = recipes().find(path); it != recipes().end()) {
        // The object is named after the last segment: "cars/red" gives "red".
        const auto slash = path.rfind('/');
        SceneObject& root = engine.createObject(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), parent);
        // Placed before the recipe runs, so the recipe sees the requested position and rotation,
        // and may change them. A file template is placed only after it has been built.
        root.transform().setPositionAndRotation(position, rotation);
        try {
            it->second(root);
        } catch (...) {
            // A recipe that throws leaves a half-built object, which is destroyed before the error
            // goes on to the caller.
            root.destroy();
            throw;
        }
        return root;
    }
    auto file = findFile(path, {".template.json"});
    if (!file) throw ResourceError("missing template \"" + std::string(path) + "\"");
    SceneObject& root = TemplateFile::instantiate(std::string(path), *file, parent);
    root.transform().setPositionAndRotation(position, rotation);
    return root;
}

// Registered recipes and the root are kept; only what TemplateFile has cached is dropped.
void Resources::clearCache() { TemplateFile::clearCache(); }

}  // namespace engine
