// Loads scenes by name, singly (replacing every loaded scene but the surviving objects) or
// additively, at once or at the next frame boundary; unloads them; knows the active scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Scene;

enum class LoadSceneMode { Single, Additive };

struct SceneOperation {
    std::string sceneName;
    bool done = false;
    Scene* scene = nullptr;  // the loaded scene once done (loads only)
    bool isDone() const { return done; }
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Throws std::runtime_error naming the scene when no recipe is registered for it.
    Scene& load(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> loadAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame; false when no such scene is loaded.
    bool unload(std::string_view name);
    std::shared_ptr<SceneOperation> unloadAsync(std::string_view name);

    bool isLoaded(std::string_view name) const;
    Scene* find(std::string_view name) const;
    Scene* activeScene() const { return active_; }
    bool setActiveScene(Scene& scene);
    std::vector<Scene*> loadedScenes() const;
    // Unscaled seconds since the named scene finished loading; -1 when it is not loaded.
    double timeSinceLoad(std::string_view name) const;
    // The hidden scene that holds objects kept across scene changes.
    Scene& persistentScene() { return *persistent_; }

    // Engine hooks.
    void completePending();
    void releaseUnloaded();
    void destroyAll();

private:
    struct Pending {
        std::shared_ptr<SceneOperation> operation;
        LoadSceneMode mode;
        bool unload;
    };
    void unloadScene(Scene& scene);

    Engine& engine_;
    int nextHandle_ = 1;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::vector<std::unique_ptr<Scene>> unloading_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
};

}  // namespace engine
