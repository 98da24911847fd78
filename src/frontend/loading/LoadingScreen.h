// The loading page, scene "LoadingScene": loads its target scene additively behind itself, makes
// it the active scene and shows a rotating line of tips until the target unloads the page. At
// start-up it has no target and brings up the main menu.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

class LoadingScreen : public engine::Component {
public:
    static constexpr const char* kSceneName = "LoadingScene";
    static constexpr const char* kDefaultTarget = "Menu-Alpha";
    // How long the page waits for its target to report itself loaded before it gives up on it.
    static constexpr double kTargetTimeout_s = 30.0;
    static const std::array<const char*, 14> texts;

    // The scene to bring up behind the page; empty means the main menu.
    static std::string nextSceneName;

    float totalPerText = 4.4f;  // seconds per tip
    std::string space = "  \n\r";
    int selectedText = -1;

    static void LoadNextSceneWithLoadingScreen(engine::Engine& engine, const std::string& nextSceneName);
    static void Unload(engine::Engine& engine);
    // Registers the scene recipe (safe to call more than once).
    static void Register();

    // The next tip's index from a uniform draw: never the one on screen, except tip 0.
    static int NextTip(int drawn, int current) { return drawn == current ? 0 : drawn; }

    void onStart() override;
    void onFrame() override;

private:
    engine::Task LoadTask();
    engine::Task TipTask();
    engine::ComponentRef<engine::Text> text_Main, text_Lower;
};
