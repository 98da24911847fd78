#include "core/GameBoot.h"

#include "core/DontDestroy.h"
#include "core/GameLayers.h"
#include "core/PauseMenuPlaceholder.h"
#include "core/RaceScenePlaceholders.h"
#include "core/TrackElementComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Scene.h"
#include "engine/ml/AgentComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "frontend/FrontendBoot.h"
#include "frontend/raceui/RaceUiScene.h"
#include "frontend/audio/AudioController.h"
#include "frontend/audio/MissileAudio.h"
#include "scenes/TrackScenes.h"
#include "testbench/DebugRaceUiScene.h"
#include "testbench/DevEditorFields.h"
#include "testbench/TestScenes.h"
#include "vehicles/CrashDetector.h"
#include "vehicles/Item.h"
#include "vehicles/VehicleCage.h"

namespace game {

void registerGameContent() {
    engine::registerPhysicsComponents();
    // The boot scene is empty until the loading scene takes over start-up.
    engine::SceneRegistry::add(kBootScene, [](engine::Scene&) {});
    registerGameLayers();
    registerTrackElementComponents();
    engine::registerAudioComponents();
    engine::registerAgentComponents();
    engine::registerRenderComponents();
    engine::registerUiComponents();
    registerTrackScenes();
    VehicleCage::registerVehicleCage();
    Item::registerItemComponent();
    CrashDetector::registerCrashDetectorComponent();
    AudioController::registerAudioController();
    MissileAudio::registerMissileAudioComponent();
    registerDontDestroyComponent();
    RaceUiScene::Register();
    registerPauseMenuPlaceholder();
    registerRaceScenePlaceholders();
    registerFrontendScenes();
    // Developer content: reached only through the developer options.
    testbench::registerTestScenes();
    testbench::registerDebugRaceUiScene();
    testbench::registerDevEditorFields();
}

}  // namespace game
