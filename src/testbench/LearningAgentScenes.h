// The test scenes of the learning-agent prototypes, "Test-<class>": the LostKI spawner on the
// track of --track (Northern Hills by default) with lost cars put down beside the road.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "testbench/EarlierControllerScenes.h"

namespace testbench {

const std::vector<std::pair<std::string, SceneRecipe>>& learningAgentScenes();

}  // namespace testbench
