// The pause menu scene "Pause-Menu": the dimmed race behind "Pause" with its four buttons and the
// yes/no question, in the shared style.
#pragma once

namespace engine {
class Scene;
}

class PauseMenuScene {
public:
    static void Build(engine::Scene& scene);
    // Registers the scene unless one of that name is registered already.
    static void Register();
};
