// The earlier master menu's scene "Menu" and the templates of its sub-menus and device rows.
// In the developer's editor view (--editor) it opens on the multiplayer view with a sample device.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& earlierMenuScenes();
