// The page "Error-Connection-Lost", which the link watcher loads in place of every scene when the
// other phone is gone: one message and one button back to the menu, which acts once.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine
class GameFlowController;

class ConnectionLostErrorPage : public engine::Component {
public:
    static constexpr const char* kSceneName = "Error-Connection-Lost";

    engine::Button* returnToMainMenuButton = nullptr;  // set by the scene

    void onStart() override;
    void OnReturnToMenu();

    static void Build(engine::Scene& scene);
    static void Register();

private:
    engine::ComponentRef<GameFlowController> gameFlowController_;
};
