// The link benches' test scenes, "Test-<class>": the cube sender and its two receivers (linked
// through BenchLink), the connect-and-send test, the button panel and the small tools.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace testbench {

const std::vector<std::pair<std::string, std::function<void(engine::Scene&)>>>& linkBenchScenes();

}  // namespace testbench
