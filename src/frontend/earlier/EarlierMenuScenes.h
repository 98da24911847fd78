// The earlier prototype's scenes: the master menu "Menu" (with the templates of its sub-menus and
// list rows), "Lobby", "UI-Alpha" and "Versus_Demo_Alpha". In the developer's editor view
// (--editor) the master menu opens on the multiplayer view with a sample device.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& earlierMenuScenes();
