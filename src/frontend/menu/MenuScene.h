// The scene "Menu-Alpha": the menu canvas "MainMenuCanvas" with the menu state machine, its list,
// boards, buttons and panels, laid out in the front end's shared style.
#pragma once

namespace engine {
class SceneObject;
}

class MenuPipeline;

struct MenuScene {
    static constexpr const char* kSceneName = "Menu-Alpha";
    // Registers the scene recipe (safe to call more than once).
    static void Register();
    // Builds the whole menu under `canvasObject` (which gets the canvas and the state machine).
    // `poolSize` list entries (tests use small pools).
    static MenuPipeline& Build(engine::SceneObject& canvasObject, int poolSize = 16);
};
