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
    auto loading = e.scenes().loadAsync(sceneName, engine::LoadSceneMode::Single);
    co_await engine::waitUntil([loading] { return loading->isDone(); });
}

}  // namespace earlier_ui
