// Reading and caching material assets.
#include "engine/render/MaterialAsset.h"

#include <mutex>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Keyed by the file, not the resource path, so a test that points the assets root elsewhere
// never gets another folder's material.
std::mutex& cacheMutex() {
    // Worker threads (the trainer's worlds) load through the same cache.
    static std::mutex mutex;
    return mutex;
}
// The shared table of loaded materials, created on first use. Touch it only while holding
// cacheMutex(), as loadFile() and clearCache() do.
std::map<std::string, std::shared_ptr<Material>, std::less<>>& cache() {
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> table;
    return table;
}

// Checks a parsed document and turns it into a Material. It keeps only a reference to the JSON,
// which must outlive it; `path` is there to name the material in errors.
struct Reader {
    const Json& json;
    std::string path;

    [[noreturn]] void fail(const std::string& what) const {
        throw ResourceError("material \"" + path + "\": " + what);
    }
    bool finiteNumber(const Json& v) const { return v.is_number() && std::isfinite(v.get<double>()); }
    glm::vec4 colour(const Json& v) const {
        const bool shape = v.is_array() && (v.size() == 3 || v.size() == 4);
        if (!shape) fail("\"colour\" must be [r, g, b] or [r, g, b, a]");
        // Starts at 1, so a colour of three values is opaque.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!finiteNumber(v[i])) fail("\"colour\" must hold numbers");
            c[static_cast<int>(i)] = v[i].get<float>();
            // Colours are fractions, so a byte-style 255 is an error and is not clamped.
            if (c[static_cast<int>(i)] < 0.0f || c[static_cast<int>(i)] > 1.0f) fail("\"colour\" values must lie in 0..1");
        }
        return c;
    }
    glm::vec2 vec2(const Json& v, const char* key) const {
        if (!v.is_array() || v.size() != 2 || !finiteNumber(v[0]) || !finiteNumber(v[1]))
            fail("\"" + std::string(key) + "\" must be an array of 2 numbers");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    bool flag(const Json& v, const char* key) const {
        if (!v.is_boolean()) fail("\"" + std::string(key) + "\" must be true or false");
        return v.get<bool>();
    }

    // Only "colour" is required; other keys left out keep the Material defaults. An unknown key is
    // an error, so a misspelt "texturScale" is reported and not silently ignored.
    Material read() const {
        if (!json.is_object()) fail("must be a JSON object");
        if (!json.contains("colour")) fail("\"colour\" is missing");
        Material m;
        for (auto it = json.begin(); it != json.end(); ++it) {
            const std::string& key = it.key();
            if (key == "colour") {
                m.colour = colour(*it);
            } else if (key == "texture") {
                if (!it->is_string() || it->get<std::string>().empty()) fail("\"texture\" must be a resource path");
                try {
                    m.texture = Texture::load(it->get<std::string>());
                } catch (const std::exception& e) {
                    // Rethrown so that the message names the material as well as the texture
                    // problem.
                    fail(std::string("texture: ") + e.what());
                }
            } else if (key == "textureOffset") {
                m.mainTextureOffset = vec2(*it, "textureOffset");
            } else if (key == "textureScale") {
                m.mainTextureScale = vec2(*it, "textureScale");
            } else if (key == "lit") {
                m.lit = flag(*it, "lit");
            } else if (key == "doubleSided") {
                m.doubleSided = flag(*it, "doubleSided");
            } else {
                fail("unknown key \"" + key + "\"");
            }
        }
        return m;
    }
};

std::string readFile(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("material \"" + std::string(path) + "\": cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<Material> loadFile(const std::filesystem::path& file, std::string_view path) {
    const std::string key = file.string();
    // Held through reading and parsing, so threads asking for the same file get one shared
    // Material. The mutex is not recursive: nothing called from here, texture loading included,
    // may come back into this cache.
    const std::lock_guard lock(cacheMutex());
    // Every caller gets the same object, so a change made through one pointer shows for all of
    // them.
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    Json json;
    try {
        // An unreadable file already throws a ResourceError in readFile(), which this handler lets
        // through.
        json = Json::parse(readFile(file, path));
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw ResourceError("material \"" + std::string(path) + "\" is not valid JSON: " + e.what());
    }
    auto material = std::make_shared<Material>(Reader{json, std::string(path)}.read());
    // Reached only after a successful read; a broken file leaves no entry and is read again on the
    // next call.
    cache()[key] = material;
    return material;
}

}  // namespace

// Turns only an absent file into the "missing" error; a file that exists but is invalid has
// already thrown its own from tryLoad().
std::shared_ptr<Material> MaterialAsset::load(std::string_view resourcePath) {
    if (auto material = tryLoad(resourcePath)) return material;
    throw ResourceError("missing material \"" + std::string(resourcePath) + "\"");
}

// Null means no file was found. An unreadable or invalid one throws.
std::shared_ptr<Material> MaterialAsset::tryLoad(std::string_view resourcePath) {
    const auto file = Resources::findFile(resourcePath, {kExtension});
    if (!file) return nullptr;
    return loadFile(*file, resourcePath);
}

// Looks for the file without opening it here, so true does not promise that load() will succeed.
bool MaterialAsset::exists(std::string_view resourcePath) {
    return Resources::findFile(resourcePath, {kExtension}).has_value();
}

// Materials still held elsewhere live on through their shared pointers; the next load reads the
// file again and returns a new object.
void MaterialAsset::clearCache() {
    const std::lock_guard lock(cacheMutex());
    cache().clear();
}

}  // namespace engine
