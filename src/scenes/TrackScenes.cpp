#include "scenes/TrackScenes.h"

#include "core/MapController.h"
#include "core/MapLoadingHelper.h"
#include "core/RaceController.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PostProcessVolume.h"
#include "frontend/effects/PostProcessingController.h"
#include "frontend/tutorial/TutorialScene.h"
#include "scenes/TrackEnvironment.h"
#include "vehicles/CameraRig.h"

namespace {

const glm::vec3 kFallbackCameraPosition(0.0f, 30.0f, -40.0f);  // metres
// The tracks' colour profile: a little more contrast and colour than the plain flat-lit picture.
constexpr float kProfileContrast = 6.0f;
constexpr float kProfileSaturation = 10.0f;

}  // namespace

const std::vector<TrackSceneInfo>& trackScenes() {
    static const std::vector<TrackSceneInfo> scenes = {
        {"Alpha_Map_005", "Alpha_Map_005", false},
        {"Alpha_Map_005_Tutorial", "Alpha_Map_005", true},
        {"Alpha_Map_006", "Alpha_Map_006", false},
        {"Alpha_Map_007", "Alpha_Map_007", false},
        {"Alpha_Map_008", "Alpha_Map_008", false},
        {"Alpha_Map_009", "Alpha_Map_009", false},
        // The small flat oval that tests race on.
        {"Alpha_Map_004", "Alpha_Map_004", false},
        // A small lap for demonstrating the opponents; not offered to players.
        {"Singleplayer_Demo_Alpha", "Singleplayer_Demo_Alpha", false},
    };
    return scenes;
}

void buildTrackScene(engine::Scene& scene, const TrackSceneInfo& info) {
    engine::SceneObject& track = engine::Resources::instantiate("Maps/" + info.trackScene + "/Track");
    TrackEnvironment::load(info.trackScene).apply();

    // The screen effects (the boost's contrast pulse) on the race's colour profile.
    engine::SceneObject& volume = scene.createObject(PostProcessingHooks::kObjectName);
    auto& profile = volume.addComponent<engine::PostProcessVolume>();
    profile.contrast = kProfileContrast;
    profile.saturation = kProfileSaturation;
    volume.addComponent<PostProcessingController>();

    engine::SceneObject& builder = scene.createObject("MapController");
    builder.addComponent<MapController>();
    builder.addComponent<MapLoadingHelper>();
    scene.createObject("RaceController").addComponent<RaceController>();
    // The camera waits where its fly-through ends, so the first frame already looks at the grid.
    engine::SceneObject& camera = scene.createObject("MainCamera");
    camera.setTag("MainCamera");
    glm::vec3 cameraPosition = kFallbackCameraPosition;
    if (engine::SceneObject* ride = track.findChild("CameraRideCheckpoints"); ride && ride->childCount() > 0)
        cameraPosition = ride->child(ride->childCount() - 1)->transform().position();
    camera.transform().setPosition(cameraPosition);
    CameraRig::Build(camera);

    if (info.tutorial)
        TutorialScene::Build(scene, &engine::Resources::instantiate("Maps/" + info.sceneName + "/TutorialElements"));
}

void registerTrackScenes() {
    for (const auto& info : trackScenes())
        engine::SceneRegistry::add(info.sceneName, [info](engine::Scene& scene) { buildTrackScene(scene, info); });
}
