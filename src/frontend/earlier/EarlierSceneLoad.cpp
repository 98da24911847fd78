#include "frontend/earlier/EarlierSceneLoad.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace earlier_ui {

bool canLoadScene(const std::string& sceneName) {
    if (engine::SceneRegistry::has(sceneName)) return true;
    engine::Log::error("earlier menu: the scene \"{}\" is not there", sceneName);
    return false;
}

engine::Task loadSceneTask(engine::Engine& e, std::string sceneName) {
    if (!canLoadScene(sceneName)) co_return;
    const auto loading = e.scenes().loadAsync(sceneName, engine::LoadSceneMode::Single);
    // A frame at a time rather than a waiting predicate: the load replaces the scene, so this task
    // is usually destroyed while it waits, and then nothing but the frame's own locals is torn down.
    while (!loading->isDone()) co_await engine::nextFrame();
}

}  // namespace earlier_ui
