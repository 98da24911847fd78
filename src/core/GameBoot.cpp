/*
 * Runs one flat, unconditional list of registration calls that tell the engine's registries which
 * layers, component types and scenes the game can use. Each module brings its own register
 * function, so this code knows their names but not their details. A new component type or scene
 * needs its call added here before templates or scene loads can refer to it by name.
 */
#include "core/GameBoot.h"

#include "core/DontDestroy.h"
#include "core/GameLayers.h"
#include "core/TrackElementComponents.h"
#include "multiplayer/BluetoothConnection.h"
#include "opponents/OpponentComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Scene.h"
#include "engine/ml/AgentComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "frontend/FrontendBoot.h"
#include "frontend/connectionlost/ConnectionLostErrorPage.h"
#include "frontend/effects/CustomLODSystem.h"
#include "frontend/effects/ScrollTexture.h"
#include "frontend/pause/PauseMenuScene.h"
#include "frontend/raceui/RaceUiScene.h"
#include "frontend/results/RaceResultsScene.h"
#include "frontend/settings/SettingsMenuScene.h"
#include "frontend/tutorial/TutorialCheckpoint.h"
#include "frontend/audio/AudioController.h"
#include "frontend/audio/MissileAudio.h"
#include "scenes/TrackScenes.h"
#include "scenes/TrainingScenes.h"
#include "prototypes/KI_Checkpoint.h"
#include "testbench/DebugRaceUiScene.h"
#include "testbench/DevEditorFields.h"
#include "testbench/TestScenes.h"
#include "vehicles/CrashDetector.h"
#include "vehicles/Item.h"
#include "vehicles/ItemBoxMotion.h"
#include "vehicles/VehicleCage.h"

namespace game {

void registerGameContent() {
    engine::registerPhysicsComponents();
    // The boot scene is empty until the loading scene takes over start-up.
    engine::SceneRegistry::add(kBootScene, [](engine::Scene&) {});
    // From here on the engine's own component groups (the engine:: calls) and the game's are
    // mixed; a type belongs to whichever function registers it, as DontDestroy does with its name
    // and a factory that makes a fresh component for each use.
    registerGameLayers();
    registerTrackElementComponents();
    registerOpponentComponents();
    engine::registerAudioComponents();
    engine::registerAgentComponents();
    engine::registerRenderComponents();
    engine::registerUiComponents();
    registerTrackScenes();
    registerTrainingScenes();
    VehicleCage::registerVehicleCage();
    Item::registerItemComponent();
    CrashDetector::registerCrashDetectorComponent();
    ItemBoxMotion::registerItemBoxMotionComponent();
    ScrollTexture::registerScrollTextureComponent();
    CustomLODSystem::registerCustomLODSystemComponent();
    AudioController::registerAudioController();
    MissileAudio::registerMissileAudioComponent();
    registerDontDestroyComponent();
    registerBluetoothConnectionComponent();
    RaceUiScene::Register();
    TutorialCheckpoint::registerTutorialCheckpointComponent();
    PauseMenuScene::Register();
    RaceResultsScene::Register();
    SettingsMenuScene::Register();
    ConnectionLostErrorPage::Register();
    registerFrontendScenes();
    // Developer content: reached only through the developer options.
    KI_Checkpoint::registerComponent();
    // These run in every start, not behind a switch: the developer options decide whether the
    // scenes are reached, not whether they are registered.
    testbench::registerTestScenes();
    testbench::registerDebugRaceUiScene();
    testbench::registerDevEditorFields();
}

}  // namespace game
