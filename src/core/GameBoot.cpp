#include "core/GameBoot.h"

#include "engine/core/Scene.h"
#include "engine/ml/AgentComponents.h"

namespace game {

void registerGameContent() {
    engine::registerAgentComponents();
    // The boot scene is empty until the loading scene takes over start-up.
    engine::SceneRegistry::add(kBootScene, [](engine::Scene&) {});
}

}  // namespace game
