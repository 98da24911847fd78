// The track scenes: each is built from its generated assets under "Maps/<track>/" (the static
// "Track" template) plus the objects the race scene's components look for by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

struct TrackSceneInfo {
    std::string sceneName;   // the scene's registered name
    std::string trackScene;  // the track whose assets it is built from ("Maps/<trackScene>/...")
    bool tutorial = false;   // adds the tutorial's controller object and its trigger elements
};

// The scenes registered by registerTrackScenes.
const std::vector<TrackSceneInfo>& trackScenes();

// Fills a scene: "Track" (terrain, road, shoulders, walls, boxes, ponds, "CameraRideCheckpoints"),
// the track's fog (TrackEnvironment), then "MapController" with its MapController, "RaceController"
// with its RaceController, and "MainCamera", and for the tutorial "TutorialController" and
// "TutorialElements". Throws engine::ResourceError naming the path when an asset is missing.
void buildTrackScene(engine::Scene& scene, const TrackSceneInfo& info);

void registerTrackScenes();
