#include "core/GameBoot.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"

namespace game {

void registerGameContent() {
    engine::registerRenderComponents();
    // The boot scene is empty until the loading scene takes over start-up.
    engine::SceneRegistry::add(kBootScene, [](engine::Scene&) {});
}

}  // namespace game
