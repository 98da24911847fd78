// The race interface scene "Race-UI": its layout (in the front end's one style) and its
// registration. Speed bottom right, place and laps top left, the pause button top right, the
// boost bar and rocket indicator bottom centre, warnings and texts in the middle, and in the
// button steering mode thumb-sized driving buttons in the lower corners. Every text sits on a
// dark plate so it reads over bright and dark tracks alike.
#pragma once

namespace engine {
class Scene;
}

class RaceUiScene {
public:
    static constexpr const char* kSceneName = "Race-UI";

    // The developer's debug-view and finish buttons (--dev). Off by default.
    static void SetDeveloperButtons(bool on);
    static bool DeveloperButtons();

    static void Build(engine::Scene& scene);
    // Registers the scene unless one of that name is registered already.
    static void Register();
};
