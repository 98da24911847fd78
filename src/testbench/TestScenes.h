// The developer's test scenes, each named "Test-" + the class it exists for, and the list of
// every scene a developer run may open (test scenes and track scenes).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace testbench {

void registerTestScenes();
// The registered test scenes, in a fixed order.
const std::vector<std::string>& testSceneNames();
// Test scenes, then the track scenes by internal name.
std::vector<std::string> developerSceneNames();
bool isTrackScene(const std::string& name);
// The flat test oval's road, walls, start positions and camera ("MainCamera"), no race on it.
engine::SceneObject& buildTestOvalGround(engine::Scene& scene);
engine::SceneObject* testOvalStartPosition(int index);
// The same of another track (its direction-0 grid); the start positions as testOvalStartPosition.
engine::SceneObject& buildTrackGround(engine::Scene& scene, const std::string& track);
// The earlier race interface (UI_Controller_Main with its texts, boost button and results panel).
void buildEarlierRaceInterface(engine::Scene& scene);
// The track scene a test scene is laid over (loaded first, the test scene added to it), if any.
std::optional<std::string> baseSceneOf(const std::string& name);
// The route editors' scenes: laid over the edited track's debug race (--track, --direction), they
// run headless for 30 s of game time or --frames, not until the race ends.
bool isRouteEditorScene(const std::string& name);

}  // namespace testbench
