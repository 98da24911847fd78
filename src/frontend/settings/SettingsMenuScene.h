// The settings scene "Settings-Menu": tabs on the left (profile, audio, graphics, steering), the
// chosen tab's sliders or name field on the right, the credits page, and the credits and back
// buttons, in the shared style.
#pragma once

namespace engine {
class Scene;
}

class SettingsMenuScene {
public:
    static void Build(engine::Scene& scene);
    // Registers the scene unless one of that name is registered already.
    static void Register();
};
