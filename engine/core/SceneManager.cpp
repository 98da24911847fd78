/*
 * Loads scenes by running their recipes and retires them in two steps: a scene leaves loaded_ at
 * once but waits in unloading_ until its objects are gone. Immediate and queued requests share
 * load and unloadScene; the queued ones wait in pending_ until completePending runs.
 * releaseUnloaded must run after the objects were destroyed, since it frees only scenes with no
 * roots left.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", 0)) {
    // Set by hand, as no recipe runs for this scene. It stays out of loaded_, so find() does not
    // see it and a Single load leaves its objects alone.
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::load(std::string_view name, LoadSceneMode mode) {
    // Looked up before anything is unloaded, so an unknown name throws with the current scenes
    // intact.
    const SceneRecipe* recipe = SceneRegistry::find(name);
    if (!recipe) throw std::runtime_error("no scene is registered under the name \"" + std::string(name) + "\"");
    if (mode == LoadSceneMode::Single) {
        while (!loaded_.empty()) unloadScene(*loaded_.back());
    }
    loaded_.push_back(std::make_unique<Scene>(engine_, std::string(name), nextHandle_++));
    Scene* scene = loaded_.back().get();
    Scene* previousActive = active_;
    active_ = scene;  // the recipe's objects go into the new scene
    engine_.beginBatch();
    try {
        (*recipe)(*scene);
    } catch (...) {
        engine_.endBatch();
        unloadScene(*scene);
        // unloadScene has already picked a fallback; the earlier active scene is preferred if
        // still loaded, which it is not after a Single load.
        active_ = previousActive && previousActive->isLoaded() ? previousActive : active_;
        throw;
    }
    scene->loaded_ = true;
    scene->loadedAt_ = engine_.time().unscaledTime;
    // An additive load gives the active role back; with no earlier active scene the new one keeps
    // it.
    if (mode == LoadSceneMode::Additive && previousActive) active_ = previousActive;
    engine_.endBatch();
    return *scene;
}

std::shared_ptr<SceneOperation> SceneManager::loadAsync(std::string_view name, LoadSceneMode mode) {
    if (!SceneRegistry::has(name))
        throw std::runtime_error("no scene is registered under the name \"" + std::string(name) + "\"");
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::string(name);
    pending_.push_back({op, mode, false});
    return op;
}

void SceneManager::unloadScene(Scene& scene) {
    for (const auto& root : scene.roots()) root->destroy();
    scene.loaded_ = false;
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.get() == &scene; });
    if (it != loaded_.end()) {
        // The scene must outlive its objects, which are only queued for destruction and still sit
        // in its roots.
        unloading_.push_back(std::move(*it));
        loaded_.erase(it);
    }
    if (active_ == &scene) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
}

bool SceneManager::unload(std::string_view name) {
    Scene* scene = find(name);
    if (!scene) return false;
    unloadScene(*scene);
    return true;
}

std::shared_ptr<SceneOperation> SceneManager::unloadAsync(std::string_view name) {
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = std::string(name);
    pending_.push_back({op, LoadSceneMode::Additive, true});
    return op;
}

bool SceneManager::isLoaded(std::string_view name) const { return find(name) != nullptr; }

// A scene whose recipe is still running is in loaded_ but not yet marked loaded, so it is not
// found here.
Scene* SceneManager::find(std::string_view name) const {
    for (const auto& s : loaded_)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

bool SceneManager::setActiveScene(Scene& scene) {
    if (!scene.isLoaded() || &scene == persistent_.get()) return false;
    active_ = &scene;
    return true;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> result;
    for (const auto& s : loaded_) result.push_back(s.get());
    return result;
}

double SceneManager::timeSinceLoad(std::string_view name) const {
    const Scene* scene = find(name);
    return scene ? engine_.time().unscaledTime - scene->loadedAt() : -1.0;
}

void SceneManager::completePending() {
    // Taken out first, so a recipe that calls loadAsync adds to a fresh queue for the next call,
    // not to the list being walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        if (p.unload) {
            if (!unload(p.operation->sceneName))
                Log::warning("unload of scene \"{}\" ignored: it is not loaded", p.operation->sceneName);
        } else {
            // A broken recipe or template ends this load, not the run: the operation is done without a scene.
            try {
                p.operation->scene = &load(p.operation->sceneName, p.mode);
            } catch (const std::exception& e) {
                Log::error("loading scene \"{}\" failed: {}", p.operation->sceneName, e.what());
                if (engine_.options().rethrowExceptions) throw;
            }
        }
        // Also set after a logged failure; a failed load shows by its scene being null.
        p.operation->done = true;
    }
}

void SceneManager::releaseUnloaded() {
    std::erase_if(unloading_, [](const auto& scene) { return scene->roots().empty(); });
}

void SceneManager::destroyAll() {
    for (const auto& root : persistent_->roots()) root->destroy();
    while (!loaded_.empty()) unloadScene(*loaded_.back());
}

}  // namespace engine
