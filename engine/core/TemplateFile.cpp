/*
 * Builds scene objects from JSON template files. instantiate fetches the parsed file from a cache
 * shared by all threads, then build creates one object per node, applies its settings, adds its
 * components and calls itself for the children. A context string grows on the way down, so an
 * error names the file and the chain of objects leading to it. When a node fails, each level
 * queues its own object for destruction and passes the exception on.
 */
#include "engine/core/TemplateFile.h"

#include <mutex>
#include <fstream>
#include <map>
#include <sstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/math/Rotation.h"

namespace engine {
namespace {

std::mutex& cacheMutex() {
    // Worker threads (the trainer's worlds) load through the same cache.
    static std::mutex mutex;
    return mutex;
}
// A std::map keeps its entries in place when others are added, so the references given out by
// parsedFile hold until clearCache.
std::map<std::string, nlohmann::ordered_json>& cache() {
    static std::map<std::string, nlohmann::ordered_json> parsed;
    return parsed;
}

const nlohmann::ordered_json& parsedFile(const std::filesystem::path& file) {
    const std::string key = file.string();
    // Held through reading and parsing, so two threads do not parse the same file twice. It is
    // released on return, so a nested template can come back here during a build without blocking
    // on itself.
    const std::lock_guard lock(cacheMutex());
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ResourceError("cannot read template file " + key);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        // The right side is evaluated first, so a parse that throws leaves no empty entry behind
        // for later calls to find.
        return cache()[key] = nlohmann::ordered_json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number too large for a double
        throw ResourceError("template file " + key + " is not valid JSON: " + e.what());
    }
}

glm::vec3 vec3Of(const nlohmann::ordered_json& v, const std::string& context, const char* key) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw ResourceError(context + ": \"" + key + "\" must be an array of 3 numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void applyNode(SceneObject& object, const nlohmann::ordered_json& node, const std::string& context) {
    // Keys are applied in file order: with both "euler" and "rotation" present, the later one sets
    // the final rotation.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string& key = it.key();
        const auto& value = it.value();
        if (key == "name") {
            if (!value.is_string()) throw ResourceError(context + ": \"name\" must be a string");
            object.setName(value.get<std::string>());
        } else if (key == "tag") {
            if (!value.is_string()) throw ResourceError(context + ": \"tag\" must be a string");
            object.setTag(value.get<std::string>());
        } else if (key == "layer") {
            // A value that is neither text nor an integer leaves -1, which the range check
            // refuses.
            int layer = -1;
            if (value.is_string()) layer = Layers::nameToLayer(value.get<std::string>());
            else if (value.is_number_integer()) layer = value.get<int>();
            if (layer < 0 || layer >= Layers::kCount) throw ResourceError(context + ": unknown layer " + value.dump());
            object.setLayer(layer);
        } else if (key == "position") {
            object.transform().setLocalPosition(vec3Of(value, context, "position"));
        } else if (key == "euler") {
            object.transform().setLocalRotation(math::fromEuler(vec3Of(value, context, "euler")));
        } else if (key == "rotation") {
            if (!value.is_array() || value.size() != 4) throw ResourceError(context + ": \"rotation\" must be [x, y, z, w]");
            // glm::quat takes w first while the file stores it last: [0, 0, 0, 1] becomes quat(1,
            // 0, 0, 0), no rotation.
            object.transform().setLocalRotation(
                glm::quat(value[3].get<float>(), value[0].get<float>(), value[1].get<float>(), value[2].get<float>()));
        } else if (key == "scale") {
            object.transform().setLocalScale(vec3Of(value, context, "scale"));
        } else if (key == "active" || key == "components" || key == "children" || key == "template") {
            // handled by build()
        } else {
            throw ResourceError(context + ": unknown key \"" + key + "\"");
        }
    }
}

void addComponents(SceneObject& object, const nlohmann::ordered_json& list, const std::string& context) {
    if (!list.is_array()) throw ResourceError(context + ": \"components\" must be an array");
    for (const auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw ResourceError(context + ": every component needs a \"type\"");
        const std::string type = entry["type"].get<std::string>();
        const ComponentFactory* factory = ComponentRegistry::find(type);
        if (!factory) throw ResourceError(context + ": unknown component type \"" + type + "\"");
        PropertyBag properties(entry, context + ", component " + type);
        std::unique_ptr<Component> component = (*factory)(properties);
        // Checked before the component is attached; if this throws, the unique pointer frees the
        // component and the object never receives it.
        properties.requireAllRead();
        object.addComponent(std::move(component));
    }
}

}  // namespace

SceneObject& TemplateFile::build(const nlohmann::ordered_json& node, const std::string& context, SceneObject* parent) {
    if (!node.is_object()) throw ResourceError(context + ": a template node must be a JSON object");
    Engine& engine = Engine::current();
    SceneObject* object = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
        if (!it->is_string()) throw ResourceError(context + ": \"template\" must be a resource path");
        object = &Resources::instantiate(it->get<std::string>(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
        // instantiate takes a world pose, so the local one is reset to put the object at its
        // parent's origin; the node's own keys may move it afterwards.
        object->transform().setLocalPosition(glm::vec3(0.0f));
        object->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        object = &engine.createObject("Object", parent);
    }
    try {
        // Switch off first, so components of an inactive node are not created while it is built.
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) throw ResourceError(context + ": \"active\" must be true or false");
            object->setActive(it->get<bool>());
        }
        applyNode(*object, node, context);
        // Composed after applyNode, so messages from here on carry the name the node asked for.
        const std::string here = context + " > " + object->name();
        if (auto it = node.find("components"); it != node.end()) addComponents(*object, *it, here);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) throw ResourceError(here + ": \"children\" must be an array");
            for (const auto& child : *it) build(child, here, object);
        }
    } catch (...) {
        object->destroy();
        throw;
    }
    return *object;
}

SceneObject& TemplateFile::instantiate(const std::string& resourcePath, const std::filesystem::path& file,
                                       SceneObject* parent) {
    const auto& node = parsedFile(file);
    SceneObject& root = build(node, "template file " + resourcePath, parent);
    // Only a name in the file's top node counts, so this also replaces one set by a nested
    // template. "Vehicles/VehicleCage" has its slash at 8 and substr(9) gives "VehicleCage"; a
    // path without a slash is used whole.
    if (!node.contains("name")) {
        const auto slash = resourcePath.rfind('/');
        root.setName(slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
    }
    return root;
}

// The next parsedFile call reads from disk again. No build may still be using a cached node, as
// clearing ends its lifetime.
void TemplateFile::clearCache() {
    const std::lock_guard lock(cacheMutex());
    cache().clear();
}

}  // namespace engine
