/*
 * Keeps the root objects of one scene and a process-wide table of scene recipes. A Scene owns its
 * roots through unique pointers, and adoptRoot and releaseRoot pass that ownership between scenes
 * and parents. The SceneRegistry functions share one table, reached through registry().
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int handle) : engine_(engine), name_(std::move(name)), handle_(handle) {}

Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::createObject(std::string name) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(engine_, this, std::move(name)));
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : roots_)
        if (!r->isDestroyed() && r->name() == name) return r.get();
    return nullptr;
}

// The caller must already have taken the object out of its old owner. Clearing parent_ makes
// scene() stop at this object and read scene_.
void Scene::adoptRoot(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    object->parent_ = nullptr;
    roots_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::releaseRoot(SceneObject& object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return nullptr;
    // Moved out before the erase, which would otherwise destroy the object along with its slot.
    std::unique_ptr<SceneObject> released = std::move(*it);
    roots_.erase(it);
    return released;
}

namespace {
std::map<std::string, SceneRecipe, std::less<>>& registry() {
    // Built on first use, so recipes may be registered from static initialisers in any file.
    static std::map<std::string, SceneRecipe, std::less<>> recipes;
    return recipes;
}
}  // namespace

void SceneRegistry::add(std::string name, SceneRecipe recipe) { registry()[std::move(name)] = std::move(recipe); }
bool SceneRegistry::has(std::string_view name) { return registry().find(name) != registry().end(); }
const SceneRecipe* SceneRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}
void SceneRegistry::remove(std::string_view name) {
    auto it = registry().find(name);
    if (it != registry().end()) registry().erase(it);
}

}  // namespace engine
