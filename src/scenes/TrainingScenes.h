// The training scenes, one per track with opponent routes: the track's static geometry, the
// camera rig and a "KISpawnerV8" object whose spawner puts the training cars on the routes.
// Nothing of the race (race and map controllers, sensors' race) runs in them.
#pragma once

#include <string>

#include "core/AvailableMaps.h"

namespace engine {
class Scene;
}

// "KiTraining_<track scene>", e.g. "KiTraining_Alpha_Map_005".
std::string trainingSceneName(AvailableMaps map);
void buildTrainingScene(engine::Scene& scene, AvailableMaps map);
void registerTrainingScenes();
