// Scene changes of the earlier prototype's screens: each loads its scene asynchronously in a frame
// task that ends when the load is done. Not every earlier scene is built in every run (the
// prototype's scenes are developer scenes): a load of one that is not registered logs an error and
// changes nothing, instead of throwing out of a button's callback.
#pragma once

#include <string>

#include "engine/core/FrameTask.h"

namespace engine {
class Engine;
}

namespace earlier_ui {

// False (logged) when no scene of that name is registered.
bool canLoadScene(const std::string& sceneName);
// The frame task that loads the scene (replacing the loaded ones) and waits for the load.
engine::Task loadSceneTask(engine::Engine& engine, std::string sceneName);

}  // namespace earlier_ui
