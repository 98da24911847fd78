#include "core/GameBoot.h"

#include "core/DontDestroy.h"
#include "core/GameLayers.h"
#include "core/TrackElementComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "scenes/TrackScenes.h"

namespace game {

void registerGameContent() {
    engine::registerRenderComponents();
    engine::registerUiComponents();
    // The boot scene is empty until the loading scene takes over start-up.
    engine::SceneRegistry::add(kBootScene, [](engine::Scene&) {});
    registerGameLayers();
    registerTrackElementComponents();
    engine::registerAudioComponents();
    registerTrackScenes();
    registerDontDestroyComponent();
}

}  // namespace game
