// The test scenes of the learning-agent prototypes, "Test-<class>": the LostKI spawner on the
// track of --track (Northern Hills by default) with lost cars put down beside the road, and the V7
// agent's bare car on the same track (with a stall watcher in Test-KIWatcher).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "testbench/EarlierControllerScenes.h"

namespace testbench {

const std::vector<std::pair<std::string, SceneRecipe>>& learningAgentScenes();

}  // namespace testbench
