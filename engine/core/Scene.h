// A loaded scene: a named set of root objects, built by the recipe registered under its name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int handle);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    // Unscaled engine time (seconds) at which the scene finished loading.
    double loadedAt() const { return loadedAt_; }

    SceneObject& createObject(std::string name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* findRoot(std::string_view name) const;

private:
    friend class Engine;
    friend class SceneObject;
    friend class SceneManager;

    void adoptRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> releaseRoot(SceneObject& object);

    Engine& engine_;
    std::string name_;
    int handle_;
    bool loaded_ = false;
    double loadedAt_ = 0.0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

using SceneRecipe = std::function<void(Scene&)>;

// Scenes are recipes registered by name, usually at start-up.
class SceneRegistry {
public:
    static void add(std::string name, SceneRecipe recipe);
    static bool has(std::string_view name);
    static const SceneRecipe* find(std::string_view name);
    static void remove(std::string_view name);
};

}  // namespace engine
