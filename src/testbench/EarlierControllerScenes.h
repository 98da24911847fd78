// The test scenes of the earlier car controllers, "Test-<controller>", one per controller: flat
// ground with walls tagged "Wall" and a box car driven by that controller (the wheel-collider
// opponent on the test oval, the benchmark on the table's fastest car).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace testbench {

using SceneRecipe = std::function<void(engine::Scene&)>;
const std::vector<std::pair<std::string, SceneRecipe>>& earlierControllerScenes();
// Templates and fields the scenes need; once per process.
void registerEarlierControllerSupport();

}  // namespace testbench
